#include "MainWindow.h"

#include "AlbumChooser.h"
#include "CompactToolButton.h"
#include "OptionCaption.h"
#include "ShownPage.h"
#include "SlideShowWatch.h"
#include "albumdb/AlbumStore.h"
#include "common/Messages.h"
#include "pages/PageName.h"
#include "platform/webengine/BrowserPane.h"
#include "requests/RequestPage.h"
#include "startup/AppState.h"
#include "ui/AboutDialog.h"
#include "ui/AnchoredLayout.h"
#include "ui/DesktopLook.h"
#include "ui/FittingIndicatorStyle.h"
#include "ui/FocusRing.h"
#include "ui/ScreenFit.h"
#include "ui/Twips.h"
#include "ui/WebAddress.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <exception>
#include <memory>
#include <optional>

namespace brisklet::ui {
namespace {

// The window's fonts, or the nearest of the same width where they are not installed.
QFont captionFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

QFont makerFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Georgia"), QStringLiteral("DejaVu Serif")});
    font.setPointSizeF(15.75);
    font.setBold(true);
    return font;
}

// A command of the window that this build does not carry.
Error unavailable(const char* what) {
    return Error{0, std::string(what) + " are not available in this version of Brisklet."};
}

template <typename Widget> Widget* named(Widget* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QLabel* caption(QWidget* parent, const char* name, const char* text, const QRect& geometry) {
    auto* label = named(new QLabel(QString::fromUtf8(text), parent), name, geometry);
    label->setFont(captionFont());
    // A wider stand-in font must not cut the caption off.
    label->resize(label->size().expandedTo(label->sizeHint()));
    return label;
}

// An option's caption, which has the room up to the control after it.
void optionCaption(QAbstractButton& option, const char* name, const char* text,
                   const QRect& geometry, int roomEnd) {
    auto* label = named(new OptionCaption(QString::fromUtf8(text), option, option.parentWidget()),
                        name, geometry);
    label->setFont(captionFont());
    label->fitWithin(roomEnd - geometry.x());
}

QRadioButton* option(QWidget* parent, DesktopLook& look, const char* name, const QRect& geometry) {
    auto* button = named(new QRadioButton(parent), name, geometry);
    look.addWhiteBacked(button);
    // Its circle fills the button whole, at any scale factor.
    auto* style = new FittingIndicatorStyle;
    style->setParent(button);
    button->setStyle(style);
    return button;
}

QToolButton* pictureButton(QWidget* parent, const char* name, const char* text, const char* picture,
                           const char* toolTip, const QRect& geometry) {
    auto* button = named(new QToolButton(parent), name, geometry);
    button->setText(QString::fromUtf8(text));
    button->setIcon(QIcon(QStringLiteral(":/mainwindow/") + QLatin1String(picture)));
    button->setIconSize(QSize(18, 18));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QFont font = captionFont();
    font.setBold(false);
    button->setFont(font);
    if (toolTip != nullptr)
        button->setToolTip(QString::fromUtf8(toolTip));
    return button;
}

// The desktop's keys for closing and quitting, and Ctrl+W and Ctrl+Q on every desktop: each key
// once, since two shortcuts on one key cancel each other out.
QList<QKeySequence> closingKeys() {
    QList<QKeySequence> keys;
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Close) +
                                       QKeySequence::keyBindings(QKeySequence::Quit) +
                                       QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_W),
                                                           QKeySequence(Qt::CTRL | Qt::Key_Q)}) {
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
    }
    return keys;
}

} // namespace

MainWindow::MainWindow(AppState& state, MessageService& messages, AlbumChooser& albums,
                       MainWindowFeatures features, MainWindowServices services, QWidget* parent)
    : QWidget(parent), m_state(state), m_messages(messages), m_albums(albums),
      m_features(std::move(features)), m_services(std::move(services)),
      m_browserPage(state.browserPage) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QLatin1String(kCaption));
    setWindowIcon(QIcon(QStringLiteral(":/mainwindow/icon.png")));
    resize(kOpeningSize);
    m_look = new DesktopLook(
        *this, {QColor(255, 128, 255), QStringLiteral(":/mainwindow/background.png")},
        {QColor(48, 22, 52), QStringLiteral(":/mainwindow/background-dark.png")});

    createControls();
    layOutControls();
    orderTabs();
    connectHandlers();
    new FocusRing(*this);
    // Esc closes the window whichever control has the focus, the page included.
    qApp->installEventFilter(this);
    fitOnScreen(*this);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // The children outlive this part of the window: none of them may call back into it.
    for (QObject* child : children())
        disconnect(child, nullptr, this, nullptr);
    showLoading(false);
}

template <typename Feature, typename... Arguments>
Status MainWindow::runFeature(const Feature& feature, const char* what, Arguments&&... arguments) {
    if (!feature)
        return unavailable(what);
    return feature(*this, std::forward<Arguments>(arguments)...);
}

void MainWindow::createControls() {
    const QString folder = QString::fromStdString(m_state.programFolder.string());
    // The maker's label first, so that the preview pane covers it.
    auto* maker = caption(this, "makerLabel", "Tessaly Software Developers",
                          twipsRect(1680, 3480, 5295, 855));
    maker->setFont(makerFont());
    maker->setStyleSheet(QStringLiteral("color: black"));

    createOptions();

    // Below the row of the page list.
    m_previewPane = named(new webengine::BrowserPane(folder, this), "previewPane",
                          twipsRect(80, 720, 10250, 8930));
    // Out of sight; it starts no page until a feature loads one.
    m_pageLoaderPane = named(new webengine::BrowserPane(folder, this), "pageLoaderPane",
                             twipsRect(3000, -3000, 4455, 2295));
    m_pageLoaderPane->hide();
    m_shownPage = new ShownPage(*m_previewPane, this);
    m_slideShowWatch = new SlideShowWatch(*m_previewPane, this);

    m_tutorialButton =
        pictureButton(this, "tutorialButton", "Tutorial", "tutorial.png",
                      "You can see its online tutorial here", twipsRect(3720, 9720, 1575, 585));
    m_downloadButton =
        pictureButton(this, "downloadButton", "Download Images", "download.png",
                      "Download selected Web Page Images.", twipsRect(5400, 9720, 1575, 585));
    m_slideShowButton = pictureButton(
        this, "slideShowButton", "Create Slide Show", "slideshow.png",
        "Right Click any image in web page and add in image list then You can enjoy with slide "
        "show",
        twipsRect(7080, 9720, 1575, 585));
    m_closeButton = pictureButton(this, "closeButton", "Close", "close.png", nullptr,
                                  twipsRect(8760, 9720, 1575, 585));
    updatePageButtons();

    createPageAlbumControls();
}

// The three options along the top, each caption beside its option. The picture buttons fill
// the bottom row, so the about box gets a small button at the end of this row, and F1.
void MainWindow::createOptions() {
    m_startPageOption = option(this, *m_look, "startPageOption", twipsRect(2895, 0, 195, 195));
    m_slideShowOption = option(this, *m_look, "slideShowOption", twipsRect(3855, 0, 195, 195));
    m_albumOption = option(this, *m_look, "albumOption", twipsRect(5775, 0, 190, 195));
    m_aboutButton = named(new QToolButton(this), "aboutButton", twipsRect(9360, 15, 975, 270));
    m_aboutButton->setText(tr("About"));
    m_aboutButton->setToolTip(tr("About Brisklet (F1)"));
    m_aboutButton->setFont(captionFont());
    // Between the last caption and the about button; on a narrow window only its icon shows.
    auto* manageAlbums =
        named(new CompactToolButton(this), "manageAlbumsButton", twipsRect(7530, 15, 1770, 270));
    manageAlbums->setText(tr("&Manage Albums..."));
    manageAlbums->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    manageAlbums->setToolTip(
        tr("Remove, move, rename and expire the pictures of your albums and slide-show list"));
    QFont plain = captionFont(); // as the picture buttons: the bold one takes more room
    plain.setBold(false);
    manageAlbums->setFont(plain);
    manageAlbums->setMaximumWidth(manageAlbums->width());
    m_manageAlbumsButton = manageAlbums;
    m_fullScreenAction = new QAction(tr("Full Screen"), this);
    m_fullScreenAction->setObjectName(QStringLiteral("fullScreenAction"));
    m_fullScreenAction->setShortcut(QKeySequence(Qt::Key_F11));
    m_fullScreenAction->setToolTip(tr("Show the preview alone on the whole screen (F11)"));
    m_fullScreenAction->setCheckable(true);
    addAction(m_fullScreenAction);
    m_fullScreenButton =
        named(new QToolButton(this), "fullScreenButton", twipsRect(90, 15, 1275, 270));
    m_fullScreenButton->setDefaultAction(m_fullScreenAction);
    m_fullScreenButton->setFont(captionFont());
    optionCaption(*m_startPageOption, "startPageCaption", "Winner", twipsRect(3135, 0, 615, 195),
                  m_slideShowOption->x());
    optionCaption(*m_slideShowOption, "slideShowCaption", "Images Slide Show",
                  twipsRect(4095, 0, 1620, 195), m_albumOption->x());
    // The last caption keeps clear of the about button when the window narrows.
    optionCaption(*m_albumOption, "albumCaption", "Images Album", twipsRect(6000, 0, 1185, 195),
                  pixels(7500));
    m_startPageOption->setChecked(true);
}

// The pages open in the user's browser, with the albums and video galleries of any of them
// and the album of an address, in a row above the preview pane.
void MainWindow::createPageAlbumControls() {
    caption(this, "pageListCaption", "Web Page", twipsRect(90, 360, 1110, 240));
    m_pageList = named(new QComboBox(this), "pageList", twipsRect(1200, 300, 3150, 360));
    m_pageList->setToolTip(
        QStringLiteral("Pick a page open in your browser to see an album of its pictures"));
    // Beside the list; on a narrow window only its icon shows.
    auto* pick =
        named(new CompactToolButton(this), "pickPicturesButton", twipsRect(4410, 300, 1440, 360));
    pick->setText(tr("&Pick Pictures..."));
    pick->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    pick->setToolTip(tr("Every picture of the page at its full size: filter, choose, save"));
    QFont plain = captionFont(); // as the manager's button, which shares the window's top rows
    plain.setBold(false);
    pick->setFont(plain);
    m_pickPicturesButton = pick;
    const auto button = [this](const char* name, const char* text, const char* toolTip,
                               const QRect& geometry) {
        auto* pushButton = named(new QPushButton(QString::fromUtf8(text), this), name, geometry);
        pushButton->setToolTip(QString::fromUtf8(toolTip));
        return pushButton;
    };
    m_refreshButton =
        button("refreshButton", "Refresh", "List the pages open in your browser again",
               twipsRect(5940, 300, 900, 360));
    m_videoGalleryButton = button("videoGalleryButton", "Video Gallery",
                                  "Show the YouTube videos of the page picked in the list",
                                  twipsRect(6915, 300, 1395, 360));
    m_addressAlbumButton = button("addressAlbumButton", "Album of Address...",
                                  "Load any page by its address and show an album of its pictures",
                                  twipsRect(8400, 300, 1935, 360));
}

// The pane takes all the room the window gains; the rows above and below stay on their edges,
// the options in the middle of theirs.
void MainWindow::layOutControls() {
    using Follow = AnchoredLayout::Follow;
    m_layout = new AnchoredLayout(*this, kOpeningSize, kMinimumSize);
    const Follow middle{0.5, 0, 0, 0};
    const Follow right{1, 0, 0, 0};
    const Follow bottomRight{1, 1, 0, 0};
    m_layout->addAnchored(findChild<QWidget*>(QStringLiteral("makerLabel")), {0.5, 0.5, 0, 0});
    m_layout->addAnchored(m_fullScreenButton, {});
    for (const char* name : {"startPageOption", "startPageCaption", "slideShowOption",
                             "slideShowCaption", "albumOption", "albumCaption"})
        m_layout->addAnchored(findChild<QWidget*>(QLatin1String(name)), middle);
    // Moves with the options and gives up what the about button comes closer.
    m_layout->addAnchored(m_manageAlbumsButton, {0.5, 0, 0.5, 0});
    m_layout->addAnchored(m_aboutButton, right);
    m_layout->addAnchored(findChild<QWidget*>(QStringLiteral("pageListCaption")), {});
    m_layout->addAnchored(m_pageList, {0, 0, 0.7, 0});
    m_layout->addAnchored(m_pickPicturesButton, {0.7, 0, 0.3, 0});
    for (QWidget* button : {m_refreshButton, m_videoGalleryButton, m_addressAlbumButton})
        m_layout->addAnchored(button, right);
    m_layout->addAnchored(m_previewPane, {0, 0, 1, 1});
    for (QWidget* button : {m_tutorialButton, m_downloadButton, m_slideShowButton, m_closeButton})
        m_layout->addAnchored(button, bottomRight);
}

// From the top of the window to the bottom, left to right.
void MainWindow::orderTabs() {
    m_tabOrder = {
        m_fullScreenButton,   m_startPageOption,    m_slideShowOption,    m_albumOption,
        m_manageAlbumsButton, m_aboutButton,        m_pageList,           m_pickPicturesButton,
        m_refreshButton,      m_videoGalleryButton, m_addressAlbumButton, m_previewPane,
        m_tutorialButton,     m_downloadButton,     m_slideShowButton,    m_closeButton};
    for (QWidget* control : m_tabOrder)
        control->setFocusPolicy(Qt::StrongFocus);
    for (qsizetype i = 1; i < m_tabOrder.size(); ++i)
        QWidget::setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);
}

// The pane's inner view comes into being after the order was set, so the order is kept here:
// past the last control Tab comes round to the first. A page passes the focus on once Tab has
// gone through its links.
bool MainWindow::focusNextPrevChild(bool next) {
    qsizetype at = -1;
    for (QWidget* widget = QApplication::focusWidget(); widget != nullptr && at < 0;
         widget = widget->parentWidget())
        at = m_tabOrder.indexOf(widget);
    const qsizetype count = m_tabOrder.size();
    // From outside the order, Tab starts at the first control and Shift+Tab at the last.
    const qsizetype from = at >= 0 ? at : (next ? count - 1 : 0);
    for (qsizetype step = 1; step <= count; ++step) {
        QWidget* control = m_tabOrder[(from + (next ? step : count - step)) % count];
        if (control->isVisible() && control->isEnabled()) {
            control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool MainWindow::isPaneAlone() const {
    return m_layout->alone() != nullptr;
}

void MainWindow::setPaneAlone(bool alone) {
    if (alone == isPaneAlone())
        return;
    m_fullScreenAction->setChecked(alone);
    if (alone) {
        m_maximizedBeforeFullScreen = isMaximized();
        m_layout->setAlone(m_previewPane);
        showFullScreen();
        m_previewPane->setFocus();
    } else {
        m_layout->setAlone(nullptr);
        if (m_maximizedBeforeFullScreen)
            showMaximized();
        else
            showNormal();
    }
}

void MainWindow::connectHandlers() {
    connect(m_startPageOption, &QRadioButton::clicked, this, &MainWindow::showStartPage);
    connect(m_slideShowOption, &QRadioButton::clicked, this, &MainWindow::showSlideShow);
    connect(m_albumOption, &QRadioButton::clicked, this, &MainWindow::showAlbumGallery);
    connect(m_slideShowButton, &QAbstractButton::clicked, this,
            &MainWindow::showSlideShowOfShownPage);
    connect(m_downloadButton, &QAbstractButton::clicked, this, &MainWindow::downloadShownPictures);
    connect(m_tutorialButton, &QAbstractButton::clicked, this, &MainWindow::openTutorial);
    connect(m_closeButton, &QAbstractButton::clicked, this, &QWidget::close);
    connect(m_aboutButton, &QAbstractButton::clicked, this, &MainWindow::showAbout);
    connect(m_manageAlbumsButton, &QAbstractButton::clicked, this, &MainWindow::manageAlbums);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &MainWindow::showAbout);
    connect(m_fullScreenAction, &QAction::triggered, this, &MainWindow::setPaneAlone);
    for (const QKeySequence& keys : closingKeys())
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(QKeySequence::Refresh), this), &QShortcut::activated, this,
            &MainWindow::refreshPageList);
    connect(m_pageList, &QComboBox::activated, this, &MainWindow::showPickedPageAlbum);
    connect(m_refreshButton, &QAbstractButton::clicked, this, &MainWindow::refreshPageList);
    connect(m_videoGalleryButton, &QAbstractButton::clicked, this, &MainWindow::showVideoGallery);
    connect(m_addressAlbumButton, &QAbstractButton::clicked, this, &MainWindow::showAddressAlbum);
    connect(m_pickPicturesButton, &QAbstractButton::clicked, this, &MainWindow::pickPictures);
    connect(m_previewPane, &webengine::BrowserPane::loadingChanged, this, &MainWindow::showLoading);
    connect(m_previewPane, &webengine::BrowserPane::openInNewWindowRequested, this,
            &MainWindow::openInBrowser);
    connect(m_shownPage, &ShownPage::changed, this, &MainWindow::updatePageButtons);
}

void MainWindow::showOpeningPages() {
    guarded([this] { return navigateTo(startPageUrl()); });
    loadPageAlbums();
}

// At opening: the album of pageUrl in the linked-page mode; in the page view, the album of
// the page the extension read; the page list; and in the page view without the extension, the
// page found picked at once with its album shown.
void MainWindow::loadPageAlbums() {
    if (m_state.previewMode == kLinkImagePreview && m_features.showLinkedPageAlbum)
        guarded([this] {
            return runFeature(m_features.showLinkedPageAlbum, "Page albums", m_state.pageUrl);
        });
    if (m_state.pageSnapshot)
        guarded([this] { return runFeature(m_features.showPageSnapshotAlbum, "Page albums"); });
    if (!m_features.listBrowserPages)
        return;
    fillPageList(false);
    if (!m_browserPage)
        return;
    m_pageList->setCurrentText(QString::fromStdString(pageNameFromUrl(m_browserPage->url)));
    showPickedPageAlbum();
}

void MainWindow::showPickedPageAlbum() {
    guarded([this] {
        dropAwaitedPage();
        m_picturePage = PicturePage::PickedInList;
        return runFeature(m_features.showPageAlbum, "Page albums",
                          m_pageList->currentText().toStdString(), m_browserPage);
    });
}

void MainWindow::refreshPageList() {
    if (!m_features.listBrowserPages)
        return guarded([] { return Status(unavailable("Page lists")); });
    fillPageList(true);
}

// The list keeps its pages while the browser is asked.
void MainWindow::fillPageList(bool reportNoBrowser) {
    guarded([this, reportNoBrowser] {
        const std::vector<std::string> names = m_features.listBrowserPages(*this, reportNoBrowser);
        m_pageList->clear();
        for (const std::string& name : names)
            m_pageList->addItem(QString::fromStdString(name));
        return success();
    });
}

void MainWindow::showVideoGallery() {
    guarded([this] {
        dropAwaitedPage();
        return runFeature(m_features.showVideoGallery, "Video galleries", m_browserPage);
    });
}

void MainWindow::showAddressAlbum() {
    guarded([this]() -> Status {
        const std::optional<QString> address = m_services.askAddress(this);
        if (!address || address->trimmed().isEmpty())
            return success();
        dropAwaitedPage();
        return runFeature(m_features.showLinkedPageAlbum, "Page albums",
                          address->trimmed().toStdString());
    });
}

void MainWindow::pickPictures() {
    guarded([this] {
        return runFeature(m_features.pickPictures, "Picture pickers", m_picturePage,
                          m_pageList->currentText().toStdString());
    });
}

QUrl MainWindow::siteRootPage(const QString& path) const {
    const QUrl site(QString::fromStdString(m_state.webSiteUrl));
    QUrl page;
    page.setScheme(site.scheme());
    page.setHost(site.host());
    page.setPort(site.port());
    page.setPath(path);
    return page;
}

QUrl MainWindow::startPageUrl() const {
    return siteRootPage(QStringLiteral("/Quillfen Winner Small.html"));
}

QUrl MainWindow::tutorialUrl() const {
    return siteRootPage(QStringLiteral("/Orvetta.html"));
}

Status MainWindow::navigateTo(const QUrl& url) {
    if (!isWebAddress(url))
        return Error{0, "This address cannot be shown: " + url.toString().toStdString()};
    m_previewPane->navigate(url);
    m_shownPage->expect(PaneContent::Other, url);
    return success();
}

void MainWindow::showStartPage() {
    guarded([this]() -> Status {
        dropAwaitedPage();
        m_slideShowPictures = SlideShowPictures::SlideShowList;
        return navigateTo(startPageUrl());
    });
}

void MainWindow::showSlideShow() {
    guarded([this] {
        dropAwaitedPage();
        return runFeature(m_features.writeSlideShow, "Slide shows", m_slideShowPictures);
    });
}

void MainWindow::showAlbumGallery() {
    guarded([this]() -> Status {
        // No answer (the close box) keeps the album of the last time; Cancel answers the
        // empty album, whose empty gallery is requested all the same.
        if (auto chosen = m_albums.chooseAlbum(m_state, m_messages, this))
            m_galleryAlbum = std::move(*chosen);
        dropAwaitedPage();
        return requestAlbumGallery(m_galleryAlbum);
    });
}

Status MainWindow::requestAlbumGallery(const albumdb::Album& album) {
    if (!m_state.database)
        return Error{0, "The album database is not open."};
    auto addresses = albumdb::AlbumStore(*m_state.database).albumUrls(album.id);
    if (!addresses)
        return Error{addresses.error().code,
                     m_state.database->describeFailure("The album gallery was not shown",
                                                       addresses.error())};
    m_galleryAddresses = *addresses;
    const requests::RequestPage request = requests::albumGalleryRequest(*addresses, album.name);
    std::string page =
        requests::writeRequestPage(request, m_state.webSiteUrl, m_state.programFolder.string());
    const QUrl gallery(QString::fromStdString(m_state.webSiteUrl + request.actionPath));
    // The pause before the write; the window keeps answering meanwhile.
    auto* pause = new QTimer;
    pause->setSingleShot(true);
    connect(pause, &QTimer::timeout, this, [this, pause, page = std::move(page), gallery] {
        writeGallery(page, gallery);
        pause->deleteLater();
    });
    awaitPage(pause);
    pause->start(m_services.requestPause);
    return success();
}

// The request page posts itself; the gallery site's answer is the gallery.
void MainWindow::writeGallery(const std::string& page, const QUrl& gallery) {
    m_previewPane->writePage(page);
    m_shownPage->expect(PaneContent::AlbumGallery, gallery);
    emit generatedPageShown(page, PaneContent::AlbumGallery);
}

void MainWindow::showGeneratedPage(std::string page, PaneContent content) {
    // An album can hold thousands of thumbnails.
    const auto showing = content == PaneContent::PageAlbum
                             ? webengine::BrowserPane::Showing::WhenTextLoaded
                             : webengine::BrowserPane::Showing::AsItLoads;
    m_shownPage->expect(content, m_previewPane->writePage(page, showing));
    emit generatedPageShown(page, content);
}

void MainWindow::showPageAlbum(std::string album, PicturePage source) {
    showGeneratedPage(std::move(album), PaneContent::PageAlbum);
    m_picturePage = source;
}

void MainWindow::playSlideShow(const std::vector<std::string>& addresses) {
    guarded([this, &addresses]() -> Status {
        if (!m_features.playSlideShow)
            return unavailable("Slide shows");
        dropAwaitedPage();
        m_slideShowOption->setChecked(true);
        return m_features.playSlideShow(*this, addresses);
    });
    raise();
    activateWindow();
}

PaneDocument& MainWindow::shownPage() {
    return *m_shownPage;
}

// Shown again after its album may have changed (in the album manager, or in another run):
// a gallery that would now show other pictures is requested anew.
void MainWindow::refreshChangedGallery() {
    if (m_shownPage->content() != PaneContent::AlbumGallery || !m_awaitedPage.isNull() ||
        !m_state.database)
        return;
    // A database that cannot be read now keeps the gallery shown; a message here would come
    // back each time the window does.
    auto addresses = albumdb::AlbumStore(*m_state.database).albumUrls(m_galleryAlbum.id);
    if (!addresses || *addresses == m_galleryAddresses)
        return;
    guarded([this] { return requestAlbumGallery(m_galleryAlbum); });
}

void MainWindow::awaitPage(QObject* coming) {
    dropAwaitedPage();
    coming->setParent(this);
    m_awaitedPage = coming;
    connect(coming, &QObject::destroyed, this, &MainWindow::updatePageButtons);
    updatePageButtons();
}

bool MainWindow::awaits(const QObject* coming) const {
    return coming != nullptr && m_awaitedPage == coming;
}

QMetaObject::Connection MainWindow::loadOutOfSight(const QUrl& address, QObject& receiver,
                                                   std::function<void(bool loaded)> ended) {
    auto loading = std::make_shared<QMetaObject::Connection>();
    *loading = connect(m_pageLoaderPane->page(), &QWebEnginePage::loadingChanged, &receiver,
                       [loading, ended = std::move(ended)](const QWebEngineLoadingInfo& info) {
                           if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                               return;
                           QObject::disconnect(*loading);
                           ended(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
                       });
    m_pageLoaderPane->navigate(address);
    return *loading;
}

void MainWindow::readPageOutOfSight(std::function<void(Result<DocumentSnapshot>)> done) {
    m_pageLoaderPane->readSnapshot(std::move(done));
}

// The awaited page may be on the stack below (its wait may have let this command run), so
// it goes later; from now on it hears nothing from the window.
void MainWindow::dropAwaitedPage() {
    if (QObject* dropped = m_awaitedPage.data()) {
        m_awaitedPage.clear();
        disconnect(dropped, nullptr, this, nullptr);
        dropped->deleteLater();
    }
    updatePageButtons();
}

void MainWindow::showSlideShowOfShownPage() {
    m_slideShowPictures = SlideShowPictures::ShownPage;
    m_slideShowOption->setChecked(true);
    showSlideShow();
}

void MainWindow::downloadShownPictures() {
    guarded([this] { return runFeature(m_features.downloadImages, "Downloads"); });
}

// A link the user opens in a new window, such as a thumbnail of an album: web addresses go to
// the user's browser, anything else nowhere.
void MainWindow::openInBrowser(const QUrl& url) {
    if (!isWebAddress(url))
        return;
    guarded([this, &url]() -> Status {
        if (!m_services.openUrl(url))
            return Error{0, "The address could not be opened in your web browser: " +
                                url.toString().toStdString()};
        return success();
    });
}

void MainWindow::showAbout() {
    showAboutBox(m_messages, this);
}

void MainWindow::manageAlbums() {
    guarded([this] { return runFeature(m_features.manageAlbums, "Album managers"); });
}

void MainWindow::openTutorial() {
    guarded([this]() -> Status {
        const QUrl url = tutorialUrl();
        if (!isWebAddress(url) || !m_services.openUrl(url))
            return Error{0, "The tutorial could not be opened in your web browser: " +
                                url.toString().toStdString()};
        return success();
    });
}

void MainWindow::updatePageButtons() {
    const bool enabled = m_awaitedPage.isNull() && m_shownPage->content() != PaneContent::Other;
    m_downloadButton->setEnabled(enabled);
    m_slideShowButton->setEnabled(enabled);
}

void MainWindow::showLoading(bool loading) {
    if (loading == m_showingLoading)
        return;
    m_showingLoading = loading;
    if (loading)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MainWindow::guarded(const std::function<Status()>& handler) {
    std::optional<std::string> failure;
    try {
        if (auto status = handler(); !status)
            failure = status.error().description;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure)
        return;
    if (failure->empty())
        failure = "The command could not be completed.";
    m_messages.show({*failure, kCaption, MessageIcon::Critical});
}

// Closing ends the run at once: nothing more comes into the pane, nothing more is shown, and
// the commands still waiting stop.
void MainWindow::closeEvent(QCloseEvent* event) {
    m_messages.windowClosed();
    m_slideShowWatch->end();
    dropAwaitedPage();
    m_abandonedWaits.emplace();
    QWidget::closeEvent(event);
    emit closed();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshChangedGallery();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == this) {
            // In full screen Esc only brings the window back.
            if (isPaneAlone())
                setPaneAlone(false);
            else
                close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brisklet::ui
