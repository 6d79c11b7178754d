/*
 * Builds the dialog shared by the album windows: a list of picture albums read through AlbumStore,
 * OK, Cancel, new and delete buttons, a link showing the run's page address, and an expiry check
 * box with a date. Derived dialogs supply captions and sizes through AlbumDialogLook and call
 * loadAlbums() to fill the list. They also decide through acceptChoice() and cancelChoice() what
 * OK and Cancel do, and this class only rejects after cancelChoice(). Album ids travel in each
 * list item under kAlbumIdRole, and AlbumCommands does the store work for new and deleted albums.
 */
#include "AlbumDialog.h"

#include "AlbumCommands.h"
#include "AnchoredLayout.h"
#include "ClickableLabel.h"
#include "DesktopLook.h"
#include "FocusRing.h"
#include "LocalDates.h"
#include "ScreenFit.h"
#include "Twips.h"
#include "WebAddress.h"
#include "common/Text.h"
#include "startup/AppState.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QUrl>
#include <cassert>

namespace brisklet::ui {
namespace {

// The designed client size in twips; pixels() turns it into the window's starting size.
constexpr int kClientWidthTwips = 5985;
constexpr int kClientHeightTwips = 4860;
constexpr int kMarginTwips = 240;
// Room enough for two buttons beside the list and the expiry controls below it.
constexpr QSize kMinimumSize{280, 240};
// Each list item carries its album id under this role: appendAlbum() stores it and selectedAlbum()
// reads it back.
constexpr int kAlbumIdRole = Qt::UserRole;

// Both dialogs list and create picture albums only.
constexpr albumdb::AlbumKind kAlbumKind = albumdb::AlbumKind::Picture;

constexpr const char* kSelectAlbumFirst = "Please first select category.";
constexpr const char* kExpiryDisplayFormat = "dd-MMM-yyyy";

// Constructs the control with args followed by parent, so the parent owns it, then names and
// places it.
template <typename Control, typename... Args>
Control* place(QWidget* parent, const char* name, const QRect& geometry, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

void weekFromNow(QDateTimeEdit* picker) {
    // Sets the current date and time plus seven days, so the picker starts a week ahead.
    picker->setDateTime(QDateTime::currentDateTime().addDays(7));
}

const albumdb::Database& connectionOf(const AppState& state) {
    // Every use of the database in this dialog goes through here, and each one requires it to be
    // open.
    assert(state.database && "start-up opens the album database before any window");
    return *state.database;
}

} // namespace

AlbumDialog::AlbumDialog(AppState& state, MessageService& messages, const AlbumDialogLook& look,
                         QWidget* parent)
    : QDialog(parent), m_state(state), m_messages(messages), m_store(connectionOf(state)) {
    setObjectName(look.objectName);
    setWindowTitle(look.caption);
    // The size is set before layOutControls(), which hands the current size to AnchoredLayout.
    resize(pixels(kClientWidthTwips), pixels(kClientHeightTwips));
    buildControls(look);
    layOutControls();
    connectHandlers();
    fitOnScreen(*this);
    new FocusRing(*this);
    // Focus starts in the list, so Enter presses the default OK button for the selected album.
    m_albumList->setFocus();
}

void AlbumDialog::buildControls(const AlbumDialogLook& look) {
    // Made in tab order: the list takes the focus first.
    m_albumList =
        place<QListWidget>(this, "albumList", twipsRect(240, 480, 4095, look.listHeightTwips));
    m_albumList->setFont(QFont(QStringLiteral("Arial"), 12));
    m_albumList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_albumList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events on the list's viewport pass through eventFilter() first, which keeps right
    // clicks from changing the selection.
    m_albumList->viewport()->installEventFilter(this);

    m_okButton =
        place<QPushButton>(this, "okButton", twipsRect(4440, 480, 1335, 375), look.okCaption);
    m_okButton->setDefault(true);
    m_cancelButton =
        place<QPushButton>(this, "cancelButton", twipsRect(4440, 960, 1335, 375), tr("Cancel"));
    m_newAlbumButton = place<QPushButton>(this, "newAlbumButton", twipsRect(4440, 1440, 1335, 375),
                                          look.newAlbumCaption);
    m_deleteAlbumButton = place<QPushButton>(
        this, "deleteAlbumButton", twipsRect(4440, 1920, 1335, 375), look.deleteAlbumCaption);

    buildAddressLink();
    buildExpiryControls();

    m_albumMenu = new QMenu(tr("File"), this);
    m_albumMenu->setObjectName(QStringLiteral("albumMenu"));
    m_deleteAlbumAction = m_albumMenu->addAction(tr("Delete"));
    m_deleteAlbumAction->setObjectName(QStringLiteral("deleteAlbumAction"));

    // The address link and the expiry controls hide along with the album buttons when the look
    // turns album commands off.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_newAlbumButton, m_deleteAlbumButton, m_addressLink,
                                         m_expiryBox, m_expiryLabel, m_expiryDate})
        control->setVisible(look.albumCommandsShown);
}

// The list takes the room the dialog gains; the buttons stay on the right, the address and
// the expiry controls at the bottom.
void AlbumDialog::layOutControls() {
    auto* layout = new AnchoredLayout(*this, size(), kMinimumSize);
    layout->addAnchored(m_albumList, {0, 0, 1, 1});
    for (QWidget* button : {m_okButton, m_cancelButton, m_newAlbumButton, m_deleteAlbumButton})
        layout->addAnchored(button, {1, 0, 0, 0});
    layout->addAnchored(m_addressLink, {0, 1, 1, 0});
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_expiryBox, m_expiryLabel, m_expiryDate})
        layout->addAnchored(control, {0, 1, 0, 0});
}

void AlbumDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The address link may have changed width, so the address is shortened again to fit it.
    showAddress();
}

void AlbumDialog::buildAddressLink() {
    m_addressLink = new ClickableLabel(this);
    m_addressLink->setObjectName(QStringLiteral("addressLink"));
    // The link spans the client width less a margin on each side (5985 − 2 × 240 = 5505 twips) and
    // is one line of its font tall, plus two pixels.
    m_addressLink->setGeometry(
        QRect(twipsPoint(240, 3120), QSize(pixels(kClientWidthTwips - 2 * kMarginTwips),
                                           m_addressLink->fontMetrics().height() + 2)));
    // Plain text, so an address containing markup shows as typed rather than being rendered.
    m_addressLink->setTextFormat(Qt::PlainText);
    m_addressLink->setCursor(Qt::PointingHandCursor);
    QPalette blue = m_addressLink->palette();
    blue.setColor(QPalette::WindowText, readableBlue(Qt::blue));
    m_addressLink->setPalette(blue);
}

void AlbumDialog::buildExpiryControls() {
    m_expiryBox = new QCheckBox(this);
    m_expiryBox->setObjectName(QStringLiteral("expiryBox"));
    m_expiryBox->adjustSize();
    m_expiryBox->move(twipsPoint(360, 3960));
    m_expiryBox->setAccessibleName(tr("Set Expiry Date"));

    // A click on the words ticks the box, as with any check box.
    m_expiryLabel = new ClickableLabel(tr("Set Expiry Date"), this);
    m_expiryLabel->setObjectName(QStringLiteral("expiryLabel"));
    m_expiryLabel->adjustSize();
    // The words sit 4 pixels right of the box, centred on its middle line.
    m_expiryLabel->move(m_expiryBox->geometry().right() + 4,
                        m_expiryBox->geometry().center().y() - m_expiryLabel->height() / 2);
    m_expiryLabel->setBuddy(m_expiryBox);

    m_expiryDate = place<QDateTimeEdit>(this, "expiryDate", twipsRect(360, 4320, 2055, 375));
    m_expiryDate->setDisplayFormat(QString::fromLatin1(kExpiryDisplayFormat));
    m_expiryDate->setCalendarPopup(true);
    // The date starts a week ahead, and toggleExpiry() resets it the same way on each click.
    weekFromNow(m_expiryDate);
    // The date only counts while the box is ticked.
    m_expiryDate->setEnabled(false);
}

void AlbumDialog::connectHandlers() {
    // OK only calls acceptChoice(); whether the dialog closes is up to the derived class.
    connect(m_okButton, &QPushButton::clicked, this, [this] { acceptChoice(); });
    // Cancel lets the derived class act first, then always rejects.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        cancelChoice();
        QDialog::reject();
    });
    connect(m_newAlbumButton, &QPushButton::clicked, this, &AlbumDialog::askForNewAlbum);
    connect(m_deleteAlbumButton, &QPushButton::clicked, this, &AlbumDialog::deleteAlbumWithButton);
    // A double click on an album acts as pressing OK.
    connect(m_albumList, &QListWidget::itemDoubleClicked, m_okButton, &QPushButton::click);
    connect(m_albumList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        m_albumMenu->popup(m_albumList->viewport()->mapToGlobal(at));
    });
    connect(m_deleteAlbumAction, &QAction::triggered, this, &AlbumDialog::deleteAlbumFromMenu);
    connect(m_expiryBox, &QCheckBox::clicked, this, &AlbumDialog::toggleExpiry);
    // Clicking the words clicks the box, which emits clicked and so runs toggleExpiry().
    connect(m_expiryLabel, &ClickableLabel::clicked, m_expiryBox, &QCheckBox::click);
    connect(m_addressLink, &ClickableLabel::clicked, this, &AlbumDialog::openAddress);
}

Status AlbumDialog::fillAlbumList() {
    auto albums = m_store.albums(kAlbumKind);
    // On a read failure the list is left as it was.
    if (!albums)
        return albums.error();
    // Updates are off while the list is cleared and refilled, so it repaints once.
    m_albumList->setUpdatesEnabled(false);
    m_albumList->clear();
    for (const auto& album : *albums)
        appendAlbum(QString::fromStdString(album.name), album.id);
    // The first album is made current when there is one; an empty store leaves nothing selected.
    if (m_albumList->count() > 0)
        m_albumList->setCurrentRow(0);
    m_albumList->setUpdatesEnabled(true);
    return success();
}

void AlbumDialog::loadAlbums() {
    // The address is shown even if the album list cannot be read.
    showAddress();
    if (auto filled = fillAlbumList(); !filled)
        reportError("The album list could not be read", filled.error());
}

void AlbumDialog::showAddress() {
    const QString address = QString::fromStdString(m_state.pageUrl);
    // Long addresses are shortened in the middle to fit the window; the tip shows them whole.
    m_addressLink->setText(
        m_addressLink->fontMetrics().elidedText(address, Qt::ElideMiddle, m_addressLink->width()));
    m_addressLink->setToolTip(address);
}

std::optional<albumdb::Album> AlbumDialog::selectedAlbum() const {
    const auto selected = m_albumList->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    const QListWidgetItem* item = selected.front();
    // The id was stored as an int and is narrowed back to std::int16_t here; the name is the
    // item's text.
    return albumdb::Album{static_cast<std::int16_t>(item->data(kAlbumIdRole).toInt()),
                          item->text().toStdString()};
}

std::optional<std::chrono::local_seconds> AlbumDialog::expiry() const {
    if (!m_expiryBox->isChecked())
        return std::nullopt;
    // endOfDay() is given only the date, so the picker's time part never counts.
    return endOfDay(m_expiryDate->date());
}

void AlbumDialog::tell(std::string text, MessageIcon icon) {
    // Messages are titled with the dialog's own caption.
    m_messages.show({std::move(text), windowTitle().toStdString(), icon});
}

void AlbumDialog::reportError(std::string_view notDone, const Error& error) {
    m_messages.show(databaseError(connectionOf(m_state), notDone, error));
}

void AlbumDialog::keyPressEvent(QKeyEvent* event) {
    // Esc goes through the Cancel button, so cancelChoice() runs before the dialog closes;
    // QDialog's own Esc handling would call reject() directly.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cancelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool AlbumDialog::eventFilter(QObject* watched, QEvent* event) {
    // The right button opens the context menu and leaves the selection as it is.
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    // The context menu still opens through customContextMenuRequested, since only press and
    // double-click events are swallowed.
    if (watched == m_albumList->viewport() && press &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        return true;
    return QDialog::eventFilter(watched, event);
}

void AlbumDialog::askForNewAlbum() {
    // The shared command asks, creates and reports failures; this method only adds the answered
    // album to the list.
    const auto created = ui::askForNewAlbum(this, windowTitle(), connectionOf(m_state), m_messages);
    if (!created)
        return;
    appendAlbum(QString::fromStdString(created->name), created->id);
    // The new album goes last and becomes current, whatever order a later reload would give.
    m_albumList->setCurrentRow(m_albumList->count() - 1);
    // Back to the list, so that Enter now presses OK for the new album.
    m_albumList->setFocus();
}

// Asks first, naming how many pictures go with the album; true when it is gone.
bool AlbumDialog::deleteSelectedAlbum() {
    const auto album = selectedAlbum();
    if (!album) {
        tell(kSelectAlbumFirst);
        return false;
    }
    // deleteAlbumAsked() has already shown any message, so a false answer here needs nothing more.
    if (!deleteAlbumAsked(*album, windowTitle(), connectionOf(m_state), m_messages))
        return false;
    // The item leaves the list only after the store has removed the album.
    removeSelectedAlbum();
    return true;
}

void AlbumDialog::deleteAlbumWithButton() {
    if (!deleteSelectedAlbum())
        return;
    // After a delete by button nothing stays selected, so a second press asks for a selection
    // first.
    m_albumList->clearSelection();
    m_albumList->setCurrentItem(nullptr);
    m_albumList->setFocus();
}

void AlbumDialog::deleteAlbumFromMenu() {
    // On an empty list the menu does nothing, while the button says to select an album first.
    if (m_albumList->count() == 0 || !deleteSelectedAlbum())
        return;
    // After a delete from the menu, the first remaining album becomes current.
    if (m_albumList->count() > 0)
        m_albumList->setCurrentRow(0);
}

void AlbumDialog::toggleExpiry() {
    // Each click, ticking or unticking, resets the date to a week from now.
    weekFromNow(m_expiryDate);
    m_expiryDate->setEnabled(m_expiryBox->isChecked());
}

void AlbumDialog::openAddress() {
    const QUrl address(QString::fromStdString(m_state.pageUrl));
    // A command line could name anything: only web addresses go to the browser, and only those
    // that show as what they are.
    if (isWebAddress(address) && !hasControlCharacter(m_state.pageUrl))
        QDesktopServices::openUrl(address);
}

void AlbumDialog::removeSelectedAlbum() {
    const auto selected = m_albumList->selectedItems();
    // Deleting the item also removes it from the QListWidget.
    if (!selected.isEmpty())
        delete selected.front();
}

void AlbumDialog::appendAlbum(const QString& name, std::int16_t id) {
    auto* item = new QListWidgetItem(name, m_albumList);
    // The id is stored widened to int, and selectedAlbum() narrows it back.
    item->setData(kAlbumIdRole, int{id});
}

} // namespace brisklet::ui
