#include "MainWindow.h"

#include "AlbumChooser.h"
#include "albumdb/AlbumStore.h"
#include "common/Messages.h"
#include "platform/webengine/BrowserPane.h"
#include "requests/RequestPage.h"
#include "startup/AppState.h"
#include "startup/PageName.h"
#include "ui/Twips.h"
#include "ui/frmAbout.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <exception>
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

QRadioButton* option(QWidget* parent, const char* name, const QRect& geometry) {
    auto* button = named(new QRadioButton(parent), name, geometry);
    button->setAutoFillBackground(true);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    button->setPalette(palette);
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

bool isWebAddress(const QUrl& url) {
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

MainWindow::MainWindow(AppState& state, MessageService& messages, AlbumChooser& albums,
                       MainWindowFeatures features, QWidget* parent)
    : QWidget(parent), m_state(state), m_messages(messages), m_albums(albums),
      m_features(std::move(features)),
      m_openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      m_askAddress([](QWidget* parent) -> std::optional<QString> {
          bool ok = false;
          const QString address = QInputDialog::getText(
              parent, QStringLiteral("Album of Address"),
              QStringLiteral("Address of the page whose pictures you want to see:"),
              QLineEdit::Normal, QString(), &ok);
          return ok ? std::optional<QString>(address) : std::nullopt;
      }) {
    setObjectName(QStringLiteral("frmPreviewImages"));
    setWindowTitle(QLatin1String(kCaption));
    setWindowIcon(QIcon(QStringLiteral(":/mainwindow/icon.png")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(pixels(10395), pixels(10335));
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(255, 128, 255));
    background.setBrush(QPalette::Window, QPixmap(QStringLiteral(":/mainwindow/background.png")));
    setPalette(background);
    setAutoFillBackground(true);

    createControls();
    connectHandlers();
    m_requestWrite.setSingleShot(true);
    connect(&m_requestWrite, &QTimer::timeout, this,
            [this] { m_wbPreviewImages->writePage(m_state.gGeneratedHtml); });
    // Key preview: Esc reaches the window whichever control has the focus, the page included.
    qApp->installEventFilter(this);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Form_Load();
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    showLoading(false);
}

void MainWindow::createControls() {
    const QString folder = QString::fromStdString(m_state.programFolder.string());
    // The maker's label first, so that the preview pane covers it.
    auto* maker =
        caption(this, "Label1", "Tessaly Software Developers", twipsRect(1680, 3480, 5295, 855));
    maker->setFont(makerFont());
    maker->setStyleSheet(QStringLiteral("color: black"));

    m_optWinner = option(this, "optWinner", twipsRect(2895, 0, 195, 195));
    caption(this, "Label4", "Winner", twipsRect(3135, 0, 615, 195));
    m_optImages = option(this, "optImages", twipsRect(3855, 0, 195, 195));
    caption(this, "lblPageImage", "Images Slide Show", twipsRect(4095, 0, 1620, 195));
    m_optLinkImages = option(this, "optLinkImages", twipsRect(5775, 0, 190, 195));
    caption(this, "lbllinkImages", "Images Album", twipsRect(6000, 0, 1185, 195));
    m_optWinner->setChecked(true);

    // Below the row of the page list, which this window shows.
    m_wbPreviewImages = named(new webengine::BrowserPane(folder, this), "wbPreviewImages",
                              twipsRect(80, 720, 10250, 8930));
    // The two hidden panes stay out of sight and start no page until a feature loads one.
    m_wbCreateImagee = named(new webengine::BrowserPane(folder, this), "wbCreateImagee",
                             twipsRect(3000, -3000, 4455, 2295));
    m_wbAdvertisement = named(new webengine::BrowserPane(folder, this), "wbAdvertisement",
                              twipsRect(0, -3000, 4455, 2295));
    m_wbCreateImagee->hide();
    m_wbAdvertisement->hide();

    m_cmdTutorial =
        pictureButton(this, "cmdTutorial", "Tutorial", "tutorial.png",
                      "You can see its online tutorial here", twipsRect(3720, 9720, 1575, 585));
    m_cmdDownloadImages =
        pictureButton(this, "cmdDownloadImages", "Download Images", "download.png",
                      "Download selected Web Page Images.", twipsRect(5400, 9720, 1575, 585));
    m_cmdImagSlideShow = pictureButton(
        this, "cmdImagSlideShow", "Create Slide Show", "slideshow.png",
        "Right Click any image in web page and add in image list then You can enjoy with slide "
        "show",
        twipsRect(7080, 9720, 1575, 585));
    m_cmdClose = pictureButton(this, "cmdClose", "Close", "close.png", nullptr,
                               twipsRect(8760, 9720, 1575, 585));
    // The about box has no place among the original controls: a small button at the end of
    // the option row, and F1.
    m_cmdAbout = named(new QToolButton(this), "cmdAbout", twipsRect(9360, 15, 975, 270));
    m_cmdAbout->setText(tr("About"));
    m_cmdAbout->setToolTip(tr("About Brisklet (F1)"));
    m_cmdAbout->setFont(captionFont());
    setPageButtonsEnabled(false);

    m_txtHtmlCode = named(new QPlainTextEdit(this), "txtHtmlCode", twipsRect(0, -8000, 7575, 6015));
    m_txtHtmlCode->hide();
    createPageAlbumControls();
}

// The pages open in the user's browser, with the albums and video galleries of any of them
// and the album of an address, in a row above the preview pane.
void MainWindow::createPageAlbumControls() {
    caption(this, "Label2", "Web Page", twipsRect(90, 360, 1110, 240));
    m_cmbWebPage = named(new QComboBox(this), "cmbWebPage", twipsRect(1200, 300, 4650, 360));
    m_cmbWebPage->setToolTip(
        QStringLiteral("Pick a page open in your browser to see an album of its pictures"));
    const auto button = [this](const char* name, const char* text, const char* toolTip,
                               const QRect& geometry) {
        auto* pushButton = named(new QPushButton(QString::fromUtf8(text), this), name, geometry);
        pushButton->setToolTip(QString::fromUtf8(toolTip));
        return pushButton;
    };
    m_cmdRefreshPages =
        button("cmdRefreshPages", "Refresh", "List the pages open in your browser again",
               twipsRect(5940, 300, 900, 360));
    m_cmdVideoGallery = button("cmdVideoGallery", "Video Gallery",
                               "Show the YouTube videos of the page picked in the list",
                               twipsRect(6915, 300, 1395, 360));
    m_cmdAddressAlbum = button("cmdAddressAlbum", "Album of Address...",
                               "Load any page by its address and show an album of its pictures",
                               twipsRect(8400, 300, 1935, 360));
}

void MainWindow::connectHandlers() {
    connect(m_optWinner, &QRadioButton::clicked, this, &MainWindow::optWinner_Click);
    connect(m_optImages, &QRadioButton::clicked, this, &MainWindow::optImages_Click);
    connect(m_optLinkImages, &QRadioButton::clicked, this, &MainWindow::optLinkImages_Click);
    connect(m_cmdImagSlideShow, &QAbstractButton::clicked, this,
            &MainWindow::cmdImagSlideShow_Click);
    connect(m_cmdDownloadImages, &QAbstractButton::clicked, this,
            &MainWindow::cmdDownloadImages_Click);
    connect(m_cmdTutorial, &QAbstractButton::clicked, this, &MainWindow::cmdTutorial_Click);
    connect(m_cmdClose, &QAbstractButton::clicked, this, &QWidget::close);
    connect(m_cmdAbout, &QAbstractButton::clicked, this, &MainWindow::cmdAbout_Click);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &MainWindow::cmdAbout_Click);
    connect(m_cmbWebPage, &QComboBox::activated, this, &MainWindow::cmbWebPage_Click);
    connect(m_cmdRefreshPages, &QAbstractButton::clicked, this, &MainWindow::cmdRefreshPages_Click);
    connect(m_cmdVideoGallery, &QAbstractButton::clicked, this, &MainWindow::cmdVideoGallery_Click);
    connect(m_cmdAddressAlbum, &QAbstractButton::clicked, this, &MainWindow::cmdAddressAlbum_Click);
    connect(m_wbPreviewImages, &webengine::BrowserPane::loadingChanged, this,
            &MainWindow::showLoading);
}

void MainWindow::Form_Load() {
    guarded([this] { return navigateTo(*m_wbPreviewImages, winnerPageUrl()); });
    loadPageAlbums();
}

// At opening: the album of gPageUrl in the linked-page mode; the page list; and in the page
// view, the page found picked at once with its album shown.
void MainWindow::loadPageAlbums() {
    if (m_state.gPreviewMode == kLinkImagePreview && m_features.showLinkedPageAlbum)
        guarded([this] { return m_features.showLinkedPageAlbum(*this); });
    if (!m_features.fillPageList)
        return;
    guarded([this] { return m_features.fillPageList(*this, false); });
    if (!m_state.gBrowserWindow)
        return;
    m_cmbWebPage->setCurrentText(
        QString::fromStdString(PageNameFromUrl(m_state.gBrowserWindow->url)));
    cmbWebPage_Click();
}

void MainWindow::cmbWebPage_Click() {
    guarded([this] { return runFeature(m_features.showPageAlbum, "Page albums"); });
}

void MainWindow::cmdRefreshPages_Click() {
    guarded([this]() -> Status {
        if (!m_features.fillPageList)
            return runFeature({}, "Page lists");
        return m_features.fillPageList(*this, true);
    });
}

void MainWindow::cmdVideoGallery_Click() {
    guarded([this] { return runFeature(m_features.showVideoGallery, "Video galleries"); });
}

void MainWindow::cmdAddressAlbum_Click() {
    guarded([this]() -> Status {
        const std::optional<QString> address = m_askAddress(this);
        if (!address || address->trimmed().isEmpty())
            return success();
        m_state.gPageUrl = address->trimmed().toStdString();
        m_state.gPreviewMode = kLinkImagePreview;
        return runFeature(m_features.showLinkedPageAlbum, "Page albums");
    });
}

QUrl MainWindow::siteRootPage(const QString& path) const {
    const QUrl site(QString::fromStdString(m_state.gWebSiteUrl));
    QUrl page;
    page.setScheme(site.scheme());
    page.setHost(site.host());
    page.setPort(site.port());
    page.setPath(path);
    return page;
}

QUrl MainWindow::winnerPageUrl() const {
    return siteRootPage(QStringLiteral("/Quillfen Winner Small.html"));
}

QUrl MainWindow::tutorialUrl() const {
    return siteRootPage(QStringLiteral("/Orvetta.html"));
}

Status MainWindow::navigateTo(webengine::BrowserPane& pane, const QUrl& url) {
    if (!isWebAddress(url))
        return Error{0, "This address cannot be shown: " + url.toString().toStdString()};
    pane.navigate(url);
    return success();
}

void MainWindow::optWinner_Click() {
    guarded([this]() -> Status {
        m_requestWrite.stop();
        setPageButtonsEnabled(false);
        m_state.gSlideShowRequested = false;
        return navigateTo(*m_wbPreviewImages, winnerPageUrl());
    });
}

void MainWindow::optImages_Click() {
    guarded([this]() -> Status {
        m_requestWrite.stop();
        // The page buttons go off whatever the outcome: the pane no longer shows a gallery.
        auto shown = runFeature(m_features.createSlideShow, "Slide shows");
        setPageButtonsEnabled(false);
        return shown;
    });
}

void MainWindow::optLinkImages_Click() {
    guarded([this]() -> Status {
        m_requestWrite.stop();
        m_albums.chooseAlbum(m_state, m_messages, this);
        if (auto requested = CreateAlbumGalleryRequest(m_state.gSelectedCategoryId,
                                                       m_state.gSelectedCategoryName);
            !requested)
            return requested;
        setPageButtonsEnabled(true);
        return success();
    });
}

Status MainWindow::CreateAlbumGalleryRequest(std::int16_t albumId, const std::string& albumName) {
    if (!m_state.gConnection)
        return Error{0, "The album database is not open."};
    auto addresses = albumdb::AlbumStore(*m_state.gConnection).albumUrls(albumId);
    if (!addresses)
        return addresses.error();
    m_state.gGeneratedHtml =
        requests::writeRequestPage(requests::albumGalleryRequest(*addresses, albumName),
                                   m_state.gWebSiteUrl, m_state.programFolder.string());
    // The pause before the write; the window keeps answering meanwhile.
    m_requestWrite.start(m_requestPause);
    return success();
}

void MainWindow::cmdImagSlideShow_Click() {
    m_state.gSlideShowRequested = true;
    m_optImages->setChecked(true);
    optImages_Click();
}

void MainWindow::cmdDownloadImages_Click() {
    guarded([this] { return runFeature(m_features.downloadImages, "Downloads"); });
}

void MainWindow::cmdAbout_Click() {
    showAboutBox(m_messages, this);
}

void MainWindow::cmdTutorial_Click() {
    guarded([this]() -> Status {
        const QUrl url = tutorialUrl();
        if (!isWebAddress(url) || !m_openUrl(url))
            return Error{0, "The tutorial could not be opened in your web browser: " +
                                url.toString().toStdString()};
        return success();
    });
}

Status MainWindow::runFeature(const std::function<Status(MainWindow&)>& feature, const char* what) {
    if (!feature)
        return Error{0, std::string(what) + " are not available in this version of Brisklet."};
    return feature(*this);
}

void MainWindow::setPageButtonsEnabled(bool enabled) {
    m_cmdDownloadImages->setEnabled(enabled);
    m_cmdImagSlideShow->setEnabled(enabled);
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

void MainWindow::closeEvent(QCloseEvent* event) {
    m_requestWrite.stop();
    QWidget::closeEvent(event);
    emit closed();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == this) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brisklet::ui
