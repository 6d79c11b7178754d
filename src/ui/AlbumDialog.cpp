#include "AlbumDialog.h"

#include "ClickableLabel.h"
#include "InputBox.h"
#include "Twips.h"
#include "common/Text.h"
#include "startup/AppState.h"
#include "startup/Main.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <cassert>

namespace brisklet::ui {
namespace {

constexpr int kClientWidthTwips = 5985;
constexpr int kClientHeightTwips = 4860;
constexpr int kMarginTwips = 240;
constexpr int kAlbumIdRole = Qt::UserRole;

constexpr const char* kSelectCategoryFirst = "Please first select category.";
constexpr const char* kConfirmDelete = "Are you sure to delete Category?";
constexpr const char* kCategoryPrompt = "Enter the Category Name.";
constexpr const char* kExpiryDisplayFormat = "dd-MMM-yyyy";
constexpr const char* kStoredDateTimeFormat = "yyyy-MM-dd HH:mm:ss";

template <typename Control, typename... Args>
Control* place(QWidget* parent, const char* name, const QRect& geometry, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

void weekFromNow(QDateTimeEdit* picker) {
    picker->setDateTime(QDateTime::currentDateTime().addDays(7));
}

const albumdb::Database& connectionOf(const AppState& state) {
    assert(state.gConnection && "start-up opens the album database before any window");
    return *state.gConnection;
}

bool opensInBrowser(const QUrl& url) {
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

AlbumDialog::AlbumDialog(AppState& state, MessageService& messages, const AlbumDialogLook& look,
                         QWidget* parent)
    : QDialog(parent), m_state(state), m_messages(messages), m_store(connectionOf(state)) {
    setObjectName(look.formName);
    setWindowTitle(look.caption);
    setFixedSize(pixels(kClientWidthTwips), pixels(kClientHeightTwips));
    buildControls(look);
    connectHandlers();
    m_lstCategory->setFocus();
}

void AlbumDialog::buildControls(const AlbumDialogLook& look) {
    // Made in tab order: the list takes the focus first.
    m_lstCategory =
        place<QListWidget>(this, "lstCategory", twipsRect(240, 480, 4095, look.listHeightTwips));
    m_lstCategory->setFont(QFont(QStringLiteral("Arial"), 12));
    m_lstCategory->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstCategory->setContextMenuPolicy(Qt::CustomContextMenu);
    m_lstCategory->viewport()->installEventFilter(this);

    m_cmdOK = place<QPushButton>(this, "cmdOK", twipsRect(4440, 480, 1335, 375), look.okCaption);
    m_cmdOK->setDefault(true);
    m_cmdCancel =
        place<QPushButton>(this, "cmdCancel", twipsRect(4440, 960, 1335, 375), tr("Cancel"));
    m_cmdCategory = place<QPushButton>(this, "cmdCategory", twipsRect(4440, 1440, 1335, 375),
                                       look.newAlbumCaption);
    m_cmdDeleteCategory = place<QPushButton>(
        this, "cmdDeleteCategory", twipsRect(4440, 1920, 1335, 375), look.deleteAlbumCaption);

    buildKindOptions();

    m_lblFileName = new ClickableLabel(this);
    m_lblFileName->setObjectName(QStringLiteral("lblFileName"));
    m_lblFileName->move(twipsPoint(240, 3120));
    m_lblFileName->setTextFormat(Qt::PlainText);
    m_lblFileName->setCursor(Qt::PointingHandCursor);
    QPalette blue = m_lblFileName->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_lblFileName->setPalette(blue);

    m_label1 = place<QLabel>(this, "Label1", twipsRect(360, 3600, 975, 255), tr("File Name"));
    m_label1->hide();

    buildExpiryControls();

    m_mnuFile = new QMenu(tr("File"), this);
    m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
    m_mnueDeleteCat = m_mnuFile->addAction(tr("Delete"));
    m_mnueDeleteCat->setObjectName(QStringLiteral("mnueDeleteCat"));

    for (QWidget* control :
         std::initializer_list<QWidget*>{m_cmdCategory, m_cmdDeleteCategory, m_lblFileName,
                                         m_chkExpireDate, m_label3, m_dtpExpiryDate})
        control->setVisible(look.albumCommandsShown);
}

void AlbumDialog::buildKindOptions() {
    const int top = 120;
    m_optPage = place<QRadioButton>(this, "optPage", {}, tr("Page"));
    m_optYouTube = place<QRadioButton>(this, "optYouTube", {}, tr("YouTube Videos"));
    m_optPictures = place<QRadioButton>(this, "optPictures", {}, tr("Pictures"));
    m_optContent = place<QRadioButton>(this, "optContent", {}, tr("Contents"));
    const std::pair<QRadioButton*, int> row[] = {
        {m_optPage, 240}, {m_optYouTube, 960}, {m_optPictures, 2520}, {m_optContent, 3480}};
    for (const auto& [option, left] : row) {
        option->adjustSize();
        option->move(twipsPoint(left, top));
        option->hide(); // the kind is the dialog's to choose, never the user's
    }
    m_optPictures->setChecked(true);
}

void AlbumDialog::buildExpiryControls() {
    m_chkExpireDate = new QCheckBox(this);
    m_chkExpireDate->setObjectName(QStringLiteral("chkExpireDate"));
    m_chkExpireDate->adjustSize();
    m_chkExpireDate->move(twipsPoint(360, 3960));
    m_chkExpireDate->setAccessibleName(tr("Set Expiry Date"));

    // A click on the words ticks the box, as with any check box.
    m_label3 = new ClickableLabel(tr("Set Expiry Date"), this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->adjustSize();
    m_label3->move(m_chkExpireDate->geometry().right() + 4,
                   m_chkExpireDate->geometry().center().y() - m_label3->height() / 2);
    m_label3->setBuddy(m_chkExpireDate);

    m_dtpExpiryDate = place<QDateTimeEdit>(this, "dtpExpiryDate", twipsRect(360, 4320, 2055, 375));
    m_dtpExpiryDate->setDisplayFormat(QString::fromLatin1(kExpiryDisplayFormat));
    m_dtpExpiryDate->setCalendarPopup(true);
    weekFromNow(m_dtpExpiryDate);
    // The date only counts while the box is ticked.
    m_dtpExpiryDate->setEnabled(false);
}

void AlbumDialog::connectHandlers() {
    connect(m_cmdOK, &QPushButton::clicked, this, [this] { acceptChoice(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] {
        cancelChoice();
        QDialog::reject();
    });
    connect(m_cmdCategory, &QPushButton::clicked, this, &AlbumDialog::cmdCategory_Click);
    connect(m_cmdDeleteCategory, &QPushButton::clicked, this,
            &AlbumDialog::cmdDeleteCategory_Click);
    connect(m_lstCategory, &QListWidget::itemDoubleClicked, m_cmdOK, &QPushButton::click);
    connect(m_lstCategory, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        m_mnuFile->popup(m_lstCategory->viewport()->mapToGlobal(at));
    });
    connect(m_mnueDeleteCat, &QAction::triggered, this, &AlbumDialog::mnueDeleteCat_Click);
    connect(m_chkExpireDate, &QCheckBox::clicked, this, &AlbumDialog::chkExpireDate_Click);
    connect(m_label3, &ClickableLabel::clicked, m_chkExpireDate, &QCheckBox::click);
    connect(m_lblFileName, &ClickableLabel::clicked, this, &AlbumDialog::lblFileName_Click);
    for (QRadioButton* option : {m_optPage, m_optYouTube, m_optPictures, m_optContent})
        connect(option, &QRadioButton::toggled, this, [this](bool checked) {
            if (!checked)
                return;
            if (auto filled = fillCategoryList(); !filled)
                reportError(filled.error());
        });
}

Status AlbumDialog::fillCategoryList() {
    auto albums = m_store.categories(kindInForce());
    if (!albums)
        return albums.error();
    m_lstCategory->setUpdatesEnabled(false);
    m_lstCategory->clear();
    for (const auto& album : *albums)
        appendAlbum(QString::fromStdString(album.name), album.id);
    if (m_lstCategory->count() > 0)
        m_lstCategory->setCurrentRow(0);
    m_lstCategory->setUpdatesEnabled(true);
    return success();
}

void AlbumDialog::loadAlbums() {
    showAddress();
    if (auto filled = fillCategoryList(); !filled)
        reportError(filled.error());
}

void AlbumDialog::keepToPictureAlbums() {
    m_optPictures->setChecked(true);
    for (QRadioButton* option : {m_optYouTube, m_optPage, m_optContent})
        option->setEnabled(false);
}

void AlbumDialog::showAddress() {
    const QString address = QString::fromStdString(m_state.gPageUrl);
    // Long addresses are shortened in the middle to fit the window; the tip shows them whole.
    const int room = pixels(kClientWidthTwips - 2 * kMarginTwips);
    m_lblFileName->setText(m_lblFileName->fontMetrics().elidedText(address, Qt::ElideMiddle, room));
    m_lblFileName->setToolTip(address);
    m_lblFileName->adjustSize();
}

std::optional<albumdb::Category> AlbumDialog::selectedAlbum() const {
    const auto selected = m_lstCategory->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    const QListWidgetItem* item = selected.front();
    return albumdb::Category{static_cast<std::int16_t>(item->data(kAlbumIdRole).toInt()),
                             item->text().toStdString()};
}

albumdb::AlbumKind AlbumDialog::kindInForce() const {
    if (m_optYouTube->isChecked())
        return albumdb::AlbumKind::Video;
    if (m_optPictures->isChecked())
        return albumdb::AlbumKind::Picture;
    if (m_optContent->isChecked())
        return albumdb::AlbumKind::Content;
    return albumdb::AlbumKind::Page;
}

std::optional<std::string> AlbumDialog::expiryText() const {
    if (!m_chkExpireDate->isChecked())
        return std::nullopt;
    return m_dtpExpiryDate->dateTime()
        .toString(QString::fromLatin1(kStoredDateTimeFormat))
        .toStdString();
}

void AlbumDialog::tell(std::string text, MessageIcon icon) {
    m_messages.show({std::move(text), windowTitle().toStdString(), icon});
}

void AlbumDialog::reportError(const Error& error) {
    m_messages.show({error.description, std::string(kApplicationTitle)});
}

void AlbumDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool AlbumDialog::eventFilter(QObject* watched, QEvent* event) {
    // The right button opens the context menu and leaves the selection as it is.
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (watched == m_lstCategory->viewport() && press &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        return true;
    return QDialog::eventFilter(watched, event);
}

void AlbumDialog::cmdCategory_Click() {
    const auto answer = InputBox::ask(this, windowTitle(), tr(kCategoryPrompt));
    if (!answer)
        return;
    const std::string typed = answer->toStdString();
    const std::string name = trimBlanks(typed);
    if (name.empty())
        return;
    auto created = m_store.createCategory(typed, kindInForce());
    if (!created) {
        reportError(created.error());
        return;
    }
    if (created->outcome == albumdb::Added::AlreadyPresent) {
        tell("The Category " + typed + " is already exist.", MessageIcon::Exclamation);
        return;
    }
    appendAlbum(QString::fromStdString(name), created->id);
    m_lstCategory->setCurrentRow(m_lstCategory->count() - 1);
    // Back to the list, so that Enter now presses OK for the new album.
    m_lstCategory->setFocus();
}

void AlbumDialog::cmdDeleteCategory_Click() {
    const auto album = selectedAlbum();
    if (!album) {
        tell(kSelectCategoryFirst);
        return;
    }
    const Message question{kConfirmDelete, windowTitle().toStdString(), MessageIcon::Information,
                           MessageButtons::YesNo};
    if (m_messages.show(question) != MessageAnswer::Yes)
        return;
    if (auto removed = m_store.removeCategoryWithPages(album->id); !removed) {
        const Error& error = removed.error();
        m_messages.show({"ERR! errDeletePageLink\r\n" + error.description,
                         std::to_string(error.code), MessageIcon::Information});
        return;
    }
    removeSelectedEntry();
    m_lstCategory->clearSelection();
    m_lstCategory->setCurrentItem(nullptr);
    m_lstCategory->setFocus();
}

void AlbumDialog::mnueDeleteCat_Click() {
    if (m_lstCategory->count() == 0)
        return;
    const auto album = selectedAlbum();
    if (!album) {
        tell(kSelectCategoryFirst);
        return;
    }
    // The album's saved entries stay; only the album goes.
    if (auto removed = m_store.removeCategory(album->id); !removed) {
        reportError(removed.error());
        return;
    }
    removeSelectedEntry();
    if (m_lstCategory->count() > 0)
        m_lstCategory->setCurrentRow(0);
}

void AlbumDialog::chkExpireDate_Click() {
    weekFromNow(m_dtpExpiryDate);
    m_dtpExpiryDate->setEnabled(m_chkExpireDate->isChecked());
}

void AlbumDialog::lblFileName_Click() {
    const QUrl address(QString::fromStdString(m_state.gPageUrl));
    // Only web addresses go to the browser: a command line could name anything.
    if (opensInBrowser(address))
        QDesktopServices::openUrl(address);
}

void AlbumDialog::removeSelectedEntry() {
    const auto selected = m_lstCategory->selectedItems();
    if (!selected.isEmpty())
        delete selected.front();
}

void AlbumDialog::appendAlbum(const QString& name, std::int16_t id) {
    auto* item = new QListWidgetItem(name, m_lstCategory);
    item->setData(kAlbumIdRole, int{id});
}

} // namespace brisklet::ui
