/*
 * Builds and runs the album manager window: an album list on the left; a filter bar, picture grid
 * and count on the right. The menus, toolbar, buttons and context menus all share one set of
 * actions. Picture work is handed to PictureCommands, whose changed signal calls refresh().
 * refresh() rereads the albums, then either reloads the same list, keeping its selection, or shows
 * the newly chosen one. Read failures go to the message service as critical boxes. The database's
 * data version is noted at each refresh, so coming back to the front rereads only after another
 * run has changed something.
 */
#include "AlbumManagerWindow.h"

#include "AlbumList.h"
#include "AlbumPictureModel.h"
#include "ManagerTexts.h"
#include "PictureCommands.h"
#include "PictureFilterBar.h"
#include "albumdb/PictureListReader.h"
#include "startup/AppState.h"
#include "ui/AlbumCommands.h"
#include "ui/FocusRing.h"
#include "ui/InputBox.h"
#include "ui/ScreenFit.h"
#include "ui/picturegrid/PictureGrid.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cassert>

namespace brisklet::ui {
namespace {

// The size asked for before fitOnScreen shrinks it to the screen under the pointer.
constexpr QSize kOpeningSize(1040, 700);

// Every database use in this window goes through here, so the start-up rule is asserted in one
// place.
const albumdb::Database& connectionOf(const AppState& state) {
    assert(state.database && "start-up opens the album database before any window");
    return *state.database;
}

} // namespace

AlbumManagerWindow::AlbumManagerWindow(AppState& state, MessageService& messages,
                                       AlbumManagerHooks hooks, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_messages(messages), m_hooks(std::move(hooks)),
      m_store(connectionOf(state)) {
    setObjectName(QStringLiteral("albumManager"));
    setWindowTitle(QLatin1String(kCaption));
    // The model must exist before buildPictureSide, which hands it to the grid.
    m_model = new AlbumPictureModel(connectionOf(state), this);
    auto* sides = new QSplitter(this);
    sides->setObjectName(QStringLiteral("sides"));
    sides->addWidget(buildAlbumSide());
    sides->addWidget(buildPictureSide());
    sides->setStretchFactor(1, 1);
    setCentralWidget(sides);
    // Made after the sides, since it takes the album list built in buildAlbumSide.
    m_commands = new PictureCommands(connectionOf(state), messages, m_hooks, *m_albums, this);
    // Actions come after the grid and album list exist, because buildActions adds actions to both.
    // Menus and handlers then need the actions.
    buildActions();
    buildMenus();
    connectHandlers();

    resize(kOpeningSize);
    // Fitting comes before the splitter sizes, so the split uses the final width.
    fitOnScreen(*this);
    // The pictures take the most room.
    const int width = this->width();
    // At the full 1040 pixels this gives 260 to the albums and 780 to the pictures.
    sides->setSizes({width / 4, width - width / 4});
    // The album list is still empty here, so refresh takes the showChosenList path and opens on
    // the slide-show list.
    refresh();
    new FocusRing(*this);
    m_albums->setFocus();
}

AlbumManagerWindow::~AlbumManagerWindow() = default;

QWidget* AlbumManagerWindow::buildAlbumSide() {
    auto* side = new QWidget(this);
    m_albums = new AlbumList(side);
    auto* label = new QLabel(tr("&Albums"), side);
    label->setBuddy(m_albums);
    // With auto-default off, Enter pressed on a focused button does not press it as the window's
    // default.
    const auto button = [side](const char* name, const QString& text) {
        auto* created = new QPushButton(text, side);
        created->setObjectName(QLatin1String(name));
        created->setAutoDefault(false);
        return created;
    };
    m_newButton = button("newAlbumButton", tr("New..."));
    m_renameButton = button("renameAlbumButton", tr("Rename..."));
    m_deleteButton = button("deleteAlbumButton", tr("Delete"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_newButton);
    buttons->addWidget(m_renameButton);
    buttons->addWidget(m_deleteButton);
    auto* column = new QVBoxLayout(side);
    column->addWidget(label);
    column->addWidget(m_albums, 1);
    column->addLayout(buttons);
    return side;
}

QWidget* AlbumManagerWindow::buildPictureSide() {
    auto* side = new QWidget(this);
    m_filter = new PictureFilterBar(side);
    m_grid = new picturegrid::PictureGrid(side);
    m_grid->setModel(m_model);
    // The grid's right-click menu is made of the actions added to it in buildActions.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_count = new QLabel(side);
    m_count->setObjectName(QStringLiteral("pictureCount"));
    auto* column = new QVBoxLayout(side);
    column->addWidget(m_filter);
    column->addWidget(m_grid, 1);
    column->addWidget(m_count);
    return side;
}

QAction* AlbumManagerWindow::action(const char* name, const QString& text,
                                    const QKeySequence& shortcut) {
    auto* created = new QAction(text, this);
    created->setObjectName(QLatin1String(name));
    created->setShortcut(shortcut);
    return created;
}

void AlbumManagerWindow::buildActions() {
    Actions& a = m_actions;
    a.newAlbum = action("newAlbumAction", tr("&New Album..."), QKeySequence::New);
    a.renameAlbum = action("renameAlbumAction", tr("&Rename Album..."), Qt::Key_F2);
    a.deleteAlbum = action("deleteAlbumAction", tr("&Delete Album..."), QKeySequence::Delete);
    a.removeExpired = action("removeExpiredAction", tr("Remove &Expired..."));
    a.removeExpiredEverywhere =
        action("removeExpiredEverywhereAction", tr("Remove Expired from &All Albums..."));
    a.refresh = action("refreshAction", tr("Re&fresh"), QKeySequence::Refresh);
    a.close = action("closeAction", tr("&Close"), QKeySequence::Close);
    a.remove = action("removeAction", tr("&Remove..."), QKeySequence::Delete);
    a.move = action("moveAction", tr("&Move to Album..."), QKeySequence(tr("Ctrl+M")));
    a.copy = action("copyAction", tr("Cop&y to Album..."), QKeySequence(tr("Ctrl+Shift+M")));
    a.setExpiry = action("setExpiryAction", tr("Set &Expiry Date..."), QKeySequence(tr("Ctrl+E")));
    a.clearExpiry = action("clearExpiryAction", tr("C&lear Expiry"));
    a.open = action("openAction", tr("&Open in Browser"));
    a.copyAddresses = action("copyAddressesAction", tr("Copy &Addresses"), QKeySequence::Copy);
    a.download = action("downloadAction", tr("&Download..."), QKeySequence::Save);
    a.play = action("playAction", tr("&Play as Slide Show"), QKeySequence(tr("Ctrl+P")));
    a.selectAll = action("selectAllAction", tr("Select A&ll"), QKeySequence::SelectAll);
    a.find = action("findAction", tr("&Filter"), QKeySequence::Find);
    // The same keys mean the album in the album list and the pictures in the grid.
    for (QAction* albumAction : {a.deleteAlbum})
        albumAction->setShortcutContext(Qt::WidgetShortcut);
    m_albums->addAction(a.deleteAlbum);
    // remove, copyAddresses and selectAll fire only while the grid has focus; the grid's context
    // menu shows them too.
    for (QAction* pictureAction : {a.remove, a.copyAddresses, a.selectAll}) {
        pictureAction->setShortcutContext(Qt::WidgetShortcut);
        m_grid->addAction(pictureAction);
    }
    // The album list's right-click menu shows deleteAlbum first, since it was added above, then
    // these three.
    m_albums->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_albums->addActions({a.newAlbum, a.renameAlbum, a.removeExpired});
    // These keep the default window-wide shortcut context, so their keys work with focus anywhere;
    // the grid only adds them to its menu.
    m_grid->addActions({a.move, a.copy, a.setExpiry, a.clearExpiry, a.open, a.download, a.play});
}

void AlbumManagerWindow::buildMenus() {
    const Actions& a = m_actions;
    QMenu* albumMenu = menuBar()->addMenu(tr("&Album"));
    albumMenu->addActions({a.newAlbum, a.renameAlbum, a.deleteAlbum});
    albumMenu->addSeparator();
    albumMenu->addActions({a.removeExpired, a.removeExpiredEverywhere});
    albumMenu->addSeparator();
    albumMenu->addActions({a.refresh, a.close});
    QMenu* pictureMenu = menuBar()->addMenu(tr("&Pictures"));
    pictureMenu->addActions({a.remove, a.move, a.copy});
    pictureMenu->addSeparator();
    pictureMenu->addActions({a.setExpiry, a.clearExpiry});
    pictureMenu->addSeparator();
    pictureMenu->addActions({a.open, a.copyAddresses, a.download, a.play});
    pictureMenu->addSeparator();
    pictureMenu->addActions({a.selectAll, a.find});
    QToolBar* tools = addToolBar(tr("Pictures"));
    tools->setObjectName(QStringLiteral("pictureTools"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The toolbar shows text only and also carries removeExpired, an album action that
    // updateActions ties to an album being chosen.
    tools->addActions({a.remove, a.move, a.copy, a.setExpiry, a.clearExpiry, a.removeExpired,
                       a.open, a.copyAddresses, a.download, a.play});
}

void AlbumManagerWindow::connectHandlers() {
    const Actions& a = m_actions;
    // The buttons only trigger the actions, so each runs the same handler as its menu entry.
    // updateActions enables the rename and delete buttons along with their actions.
    connect(m_newButton, &QPushButton::clicked, a.newAlbum, &QAction::trigger);
    connect(m_renameButton, &QPushButton::clicked, a.renameAlbum, &QAction::trigger);
    connect(m_deleteButton, &QPushButton::clicked, a.deleteAlbum, &QAction::trigger);
    connect(a.newAlbum, &QAction::triggered, this, &AlbumManagerWindow::newAlbum);
    connect(a.renameAlbum, &QAction::triggered, this, &AlbumManagerWindow::renameAlbum);
    connect(a.deleteAlbum, &QAction::triggered, this, &AlbumManagerWindow::deleteAlbum);
    connect(a.removeExpired, &QAction::triggered, this,
            [this] { m_commands->removeExpired(m_albums->current()); });
    connect(a.removeExpiredEverywhere, &QAction::triggered, this,
            [this] { m_commands->removeExpired(std::nullopt); });
    connect(a.refresh, &QAction::triggered, this, &AlbumManagerWindow::refresh);
    connect(a.close, &QAction::triggered, this, &QWidget::close);
    connect(a.find, &QAction::triggered, m_filter, &PictureFilterBar::focusText);
    connect(a.selectAll, &QAction::triggered, m_grid, &picturegrid::PictureGrid::selectAll);
    // Turns a PictureCommands member pointer into a slot that passes the grid's selection as read
    // when the action fires, not when it was connected.
    const auto onSelection = [this](auto command) {
        return [this, command] { (m_commands->*command)(selection()); };
    };
    connect(a.remove, &QAction::triggered, this, onSelection(&PictureCommands::remove));
    connect(a.setExpiry, &QAction::triggered, this, onSelection(&PictureCommands::setExpiry));
    connect(a.clearExpiry, &QAction::triggered, this, onSelection(&PictureCommands::clearExpiry));
    connect(a.open, &QAction::triggered, this, onSelection(&PictureCommands::openInBrowser));
    connect(a.copyAddresses, &QAction::triggered, this,
            onSelection(&PictureCommands::copyAddresses));
    connect(a.download, &QAction::triggered, this, onSelection(&PictureCommands::download));
    connect(a.play, &QAction::triggered, this, onSelection(&PictureCommands::play));
    connect(a.move, &QAction::triggered, this,
            [this] { m_commands->transferAsked(selection(), albumdb::Transfer::Move); });
    connect(a.copy, &QAction::triggered, this,
            [this] { m_commands->transferAsked(selection(), albumdb::Transfer::Copy); });
    // Activating a picture in the grid runs Open in Browser on the selection.
    connect(m_grid, &QAbstractItemView::activated, a.open, &QAction::trigger);

    connect(m_albums, &AlbumList::currentListChanged, this, &AlbumManagerWindow::showChosenList);
    connect(
        m_albums, &AlbumList::picturesDropped, this,
        [this](const DraggedPictures& dragged, albumdb::PictureList onto, albumdb::Transfer how) {
            // The source list comes from the dragged data, not from the list shown now.
            m_commands->transfer(dragged.from, dragged.pictures, onto, how);
        });
    connect(m_filter, &PictureFilterBar::changed, this, &AlbumManagerWindow::applyFilter);
    connect(m_model, &AlbumPictureModel::readFailed, this,
            [this](const QString& message) { showFailure(message.toStdString()); });
    // The drag is still under way when the model hears of the drop.
    connect(m_model, &AlbumPictureModel::rearrangeRequested, this,
            [this](const auto& pictures, const auto& before) {
                QTimer::singleShot(
                    0, this, [this, pictures, before] { m_commands->rearrange(pictures, before); });
            });
    // A change may also empty the pictures without an album, which are then no longer listed.
    connect(m_commands, &PictureCommands::changed, this, &AlbumManagerWindow::refresh);
    // After a rearrange, the moved pictures are selected again by id and address, since their rows
    // have shifted.
    connect(m_commands, &PictureCommands::rearranged, this, [this](const auto& pictures) {
        SelectedKeys keys;
        for (const albumdb::PictureKey& picture : pictures)
            keys.insert({picture.id, picture.url});
        select(keys);
    });
    // A selection change alters both what the actions allow and the selected number in the count.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        updateActions();
        showCount();
    });
    // After a reset the selection and the list may differ, so the actions are set again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &AlbumManagerWindow::updateActions);
}

void AlbumManagerWindow::refresh() {
    // Taking the version before reading means a change made during the read still differs on the
    // next activation. A missing version keeps the old one.
    if (auto version = connectionOf(m_state).dataVersion())
        m_seenVersion = *version;
    const albumdb::PictureList shown = m_albums->current();
    // The count is zero only before the first fill, so the first refresh always shows the list
    // from scratch.
    const bool wasShowing = m_albums->count() > 0;
    fillAlbums();
    // If the same list is still chosen, it is reloaded in place and keeps its selection. Otherwise
    // fill() picked another list with signals blocked, so it must be shown here.
    if (wasShowing && m_albums->current() == shown)
        reloadPictures();
    else
        showChosenList();
}

void AlbumManagerWindow::fillAlbums() {
    const QString notRead = tr("The albums could not be read");
    // A failed read is reported but still fills the list, with no albums.
    auto albums = m_store.albums(albumdb::AlbumKind::Picture);
    if (!albums)
        fail(notRead, albums.error());
    auto withoutAlbum = albumdb::PictureListReader(connectionOf(m_state))
                            .count(albumdb::PictureList::withoutAlbum(), {});
    if (!withoutAlbum)
        fail(notRead, withoutAlbum.error());
    m_albums->fill(albums ? *albums : std::vector<albumdb::Album>{},
                   withoutAlbum && *withoutAlbum > 0);
}

void AlbumManagerWindow::showChosenList() {
    const albumdb::PictureList list = m_albums->current();
    // Dates apply to every list but the slide-show list.
    m_filter->setDatesApply(!list.isSlideShow());
    if (auto shown = m_model->show(list, m_filter->filter()); !shown)
        fail(tr("The pictures could not be read"), shown.error());
    // Each new show queues a fresh count.
    countPictures();
}

void AlbumManagerWindow::applyFilter() {
    // Keeps the model's list and applies only the new filter; the album list's choice is not read
    // again.
    if (auto shown = m_model->show(m_model->list(), m_filter->filter()); !shown)
        fail(tr("The pictures could not be read"), shown.error());
    countPictures();
}

void AlbumManagerWindow::reloadPictures() {
    // Keys are taken before the reload moves rows; id and address find the same pictures again
    // afterwards.
    const SelectedKeys keys = selectedKeys();
    if (auto read = m_model->reload(); !read)
        fail(tr("The pictures could not be read"), read.error());
    select(keys);
    countPictures();
}

void AlbumManagerWindow::select(const SelectedKeys& keys) {
    QItemSelection rows;
    // With no keys the loop is skipped, and the empty ClearAndSelect below clears the selection.
    for (int row = 0; row < m_model->rowCount() && !keys.empty(); ++row) {
        const albumdb::PictureKey& key = m_model->listedAt(row).key;
        if (keys.contains({key.id, key.url}))
            rows.select(m_model->index(row, 0), m_model->index(row, 0));
    }
    // One ClearAndSelect replaces the whole selection.
    m_grid->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

AlbumManagerWindow::SelectedKeys AlbumManagerWindow::selectedKeys() const {
    SelectedKeys keys;
    for (const int row : m_grid->selectedRows())
        keys.insert({m_model->listedAt(row).key.id, m_model->listedAt(row).key.url});
    return keys;
}

PictureSelection AlbumManagerWindow::selection() const {
    // Carries the model's list, where the rows were read from, along with each selected row's
    // picture.
    PictureSelection chosen{m_model->list(), {}};
    for (const int row : m_grid->selectedRows())
        chosen.pictures.push_back(m_model->listedAt(row));
    return chosen;
}

// The count comes after the first screen of pictures: an album of any length opens at once.
void AlbumManagerWindow::countPictures() {
    QTimer::singleShot(0, this, [this] {
        const albumdb::PictureListReader reader(connectionOf(m_state));
        // Both counts read the model's list and filter as they are when the timer fires, not when
        // it was queued.
        auto shown = reader.count(m_model->list(), m_model->filter());
        // With no filter the total equals the shown count, so one read serves both. A failed count
        // shows as 0.
        auto total = m_model->filter() == albumdb::PictureFilter{}
                         ? shown
                         : reader.count(m_model->list(), {});
        m_shown = shown ? *shown : 0;
        m_total = total ? *total : 0;
        showCount();
    });
}

void AlbumManagerWindow::showCount() {
    // Between a change and its queued count, the totals shown are the previous ones, while the
    // selected number is current.
    m_count->setText(texts::shownCount(m_shown, m_total, m_grid->selectedRows().size()));
}

void AlbumManagerWindow::updateActions() {
    const bool album = m_albums->current().isAlbum();
    // Expiry dates do not apply to the slide-show list.
    const bool dated = !m_albums->current().isSlideShow();
    const bool chosen = m_grid->selectionModel()->hasSelection();
    m_actions.renameAlbum->setEnabled(album);
    m_actions.deleteAlbum->setEnabled(album);
    m_renameButton->setEnabled(album);
    m_deleteButton->setEnabled(album);
    m_actions.removeExpired->setEnabled(album);
    // play, selectAll and find stay enabled whatever is selected.
    for (QAction* pictureAction : {m_actions.remove, m_actions.move, m_actions.copy, m_actions.open,
                                   m_actions.copyAddresses, m_actions.download})
        pictureAction->setEnabled(chosen);
    m_actions.setExpiry->setEnabled(chosen && dated);
    m_actions.clearExpiry->setEnabled(chosen && dated);
}

void AlbumManagerWindow::newAlbum() {
    const auto created = askForNewAlbum(this, windowTitle(), connectionOf(m_state), m_messages);
    // Nothing back leaves the album list untouched.
    if (!created)
        return;
    fillAlbums();
    // fillAlbums keeps the old choice silently; choose() then moves to the new album, and its row
    // change shows that album's pictures.
    m_albums->choose(albumdb::PictureList::album(created->id));
}

void AlbumManagerWindow::renameAlbum() {
    const auto album = m_albums->currentAlbum();
    if (!album)
        return;
    const auto answer = InputBox::ask(this, windowTitle(), tr("Enter the new name of the album."),
                                      QString::fromStdString(album->name));
    // Cancel or a blank name changes nothing. A name with content is stored as typed, untrimmed.
    if (!answer || answer->trimmed().isEmpty())
        return;
    const std::string typed = answer->toStdString();
    auto renamed = m_store.renameAlbum(album->id, typed);
    if (!renamed)
        return fail(tr("The album was not renamed"), renamed.error());
    // A taken name is only reported; the list is refilled either way.
    if (*renamed == albumdb::Added::AlreadyPresent)
        m_messages.show(albumNameTaken(typed, windowTitle()));
    fillAlbums();
}

void AlbumManagerWindow::deleteAlbum() {
    const auto album = m_albums->currentAlbum();
    if (!album || !deleteAlbumAsked(*album, windowTitle(), connectionOf(m_state), m_messages))
        return;
    // The deleted album's entry is gone, so fill falls back to the slide-show list without a
    // signal, and showChosenList shows it.
    fillAlbums();
    showChosenList();
}

void AlbumManagerWindow::fail(const QString& notDone, const Error& error) {
    // The connection words the failure around what was not done.
    showFailure(connectionOf(m_state).describeFailure(notDone.toStdString(), error));
}

void AlbumManagerWindow::showFailure(const std::string& text) {
    // A critical box titled like this window.
    m_messages.show({text, windowTitle().toStdString(), MessageIcon::Critical});
}

// Back in front after another run may have changed the database: what it shows is read anew.
void AlbumManagerWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only gaining activation counts; losing it and other changes pass through.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // With no version available, nothing is reread.
    if (auto version = connectionOf(m_state).dataVersion(); version && *version != m_seenVersion)
        refresh();
}

} // namespace brisklet::ui
