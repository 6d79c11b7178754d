#pragma once

#include "MainWindowFeatures.h"
#include "MainWindowServices.h"
#include "MessagesWhileOpen.h"
#include "PaneContent.h"
#include "PreviewWindow.h"
#include "albumdb/AlbumStore.h"
#include "common/Result.h"
#include "pages/BrowserTarget.h"
#include "platform/BoundedWait.h"

#include <QPointer>
#include <QSize>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QToolButton;
class QComboBox;
class QRadioButton;

namespace brisklet {
struct AppState;
class AlbumChooser;
class MessageService;
namespace webengine {
class BrowserPane;
}
} // namespace brisklet

namespace brisklet::ui {

class AnchoredLayout;
class DesktopLook;
class ShownPage;
class SlideShowWatch;

// "Orvetta", the main window: one large preview pane, three options that choose what it
// shows (the start page, the slide show, an album gallery) and the picture buttons below.
// Its features see it as a PreviewWindow.
class MainWindow final : public QWidget, public PreviewWindow {
    Q_OBJECT
public:
    // The preview mode in which the window opens on the album of pageUrl, loaded by itself.
    static constexpr const char* kLinkImagePreview = "LinkImagePreview";
    // 10395 by 10335 twips; the window grows from there and shrinks down to kMinimumSize.
    static constexpr QSize kOpeningSize{693, 689};
    static constexpr QSize kMinimumSize{520, 320};

    MainWindow(AppState& state, MessageService& messages, AlbumChooser& albums,
               MainWindowFeatures features, MainWindowServices services = {},
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // What the window opens on, once whoever follows its pages listens: the start page; in the
    // linked-page mode the album of pageUrl; in the page view the album of the page the
    // extension read, or of the browser page found; and the page list.
    void showOpeningPages();

    QUrl startPageUrl() const;

    // The album whose gallery "Images Album" shows; the empty album until one is chosen.
    const albumdb::Album& galleryAlbum() const { return m_galleryAlbum; }

    // Full screen: the preview pane alone on the whole screen, and back as the window was.
    bool isPaneAlone() const;
    void setPaneAlone(bool alone);

signals:
    void closed();
    // A page the window generated and wrote into its preview pane, and what it shows as.
    void generatedPageShown(const std::string& page, PaneContent content);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    AppState& state() override { return m_state; }
    MessageService& messages() override { return m_messages; }
    AlbumChooser& albums() override { return m_albums; }
    QWidget& widget() override { return *this; }
    void showGeneratedPage(std::string page, PaneContent content) override;
    void showPageAlbum(std::string album, PicturePage source) override;
    void playSlideShow(const std::vector<std::string>& addresses) override;
    PaneDocument& shownPage() override;
    void awaitPage(QObject* coming) override;
    bool awaits(const QObject* coming) const override;
    QMetaObject::Connection loadOutOfSight(const QUrl& address, QObject& receiver,
                                           std::function<void(bool loaded)> ended) override;
    void readPageOutOfSight(std::function<void(Result<DocumentSnapshot>)> done) override;

    void createControls();
    void createOptions();
    void createPageAlbumControls();
    void layOutControls();
    void orderTabs();
    void connectHandlers();
    void showStartPage();
    void showSlideShow();
    void showAlbumGallery();
    void showSlideShowOfShownPage();
    void downloadShownPictures();
    void openTutorial();
    void openInBrowser(const QUrl& url);
    void showAbout();
    void manageAlbums();
    void refreshChangedGallery();
    void showPickedPageAlbum();
    void refreshPageList();
    void fillPageList(bool reportNoBrowser);
    void showVideoGallery();
    void showAddressAlbum();
    void showLinkedPageAlbum(const std::string& address);
    void pickPictures();
    void loadPageAlbums();
    void dropAwaitedPage();
    // Reads the album's addresses and writes their gallery's request page into the preview
    // pane after the pause.
    Status requestAlbumGallery(const albumdb::Album& album);
    void writeGallery(const std::string& page, const QUrl& gallery);
    void updatePageButtons();
    void showLoading(bool loading);
    // Runs a handler; a failure it reports (or throws) is shown titled with the caption.
    void guarded(const std::function<Status()>& handler);
    // Runs a feature of this build on the window, or says it is not in this build.
    template <typename Feature, typename... Arguments>
    Status runFeature(const Feature& feature, const char* what, Arguments&&... arguments);
    // Loads a web page into the preview pane.
    Status navigateTo(const QUrl& url);
    QUrl siteRootPage(const QString& path) const;
    QUrl tutorialUrl() const;

    AppState& m_state;
    MessagesWhileOpen m_messages;
    AlbumChooser& m_albums;
    MainWindowFeatures m_features;
    MainWindowServices m_services;
    albumdb::Album m_galleryAlbum;
    std::vector<std::string> m_galleryAddresses; // as the gallery shown was requested
    // The browser page worked on: the one the page view found, then the one picked in the list.
    std::optional<BrowserTarget> m_browserPage;

    QRadioButton* m_startPageOption = nullptr;
    QRadioButton* m_slideShowOption = nullptr;
    QRadioButton* m_albumOption = nullptr;
    webengine::BrowserPane* m_previewPane = nullptr;
    // Hidden: loads a page whose pictures the preview pane is to show.
    webengine::BrowserPane* m_pageLoaderPane = nullptr;
    ShownPage* m_shownPage = nullptr;
    SlideShowWatch* m_slideShowWatch = nullptr;
    QAbstractButton* m_tutorialButton = nullptr;
    QAbstractButton* m_downloadButton = nullptr;
    QAbstractButton* m_slideShowButton = nullptr;
    QAbstractButton* m_closeButton = nullptr;
    QAbstractButton* m_aboutButton = nullptr;
    QAbstractButton* m_manageAlbumsButton = nullptr;
    QComboBox* m_pageList = nullptr;
    QAbstractButton* m_refreshButton = nullptr;
    QAbstractButton* m_videoGalleryButton = nullptr;
    QAbstractButton* m_addressAlbumButton = nullptr;
    QAbstractButton* m_pickPicturesButton = nullptr;
    QAction* m_fullScreenAction = nullptr;
    QToolButton* m_fullScreenButton = nullptr;
    AnchoredLayout* m_layout = nullptr;
    QList<QWidget*> m_tabOrder;
    DesktopLook* m_look = nullptr;
    bool m_maximizedBeforeFullScreen = false;

    QPointer<QObject> m_awaitedPage;
    bool m_showingLoading = false;
    // "Create Slide Show" turns every slide show to the shown page's pictures until "Winner".
    SlideShowPictures m_slideShowPictures = SlideShowPictures::SlideShowList;
    // Where "Pick Pictures..." takes its pictures: the page picked in the list, or the one
    // whose album was shown since.
    PicturePage m_picturePage = PicturePage::PickedInList;
    // From closing on: commands still on the stack stop waiting.
    std::optional<AbandonedWaits> m_abandonedWaits;
};

} // namespace brisklet::ui
