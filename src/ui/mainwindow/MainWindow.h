#pragma once

#include "MainWindowFeatures.h"
#include "MessagesWhileOpen.h"
#include "PaneContent.h"
#include "albumdb/AlbumStore.h"
#include "common/Result.h"
#include "platform/BoundedWait.h"

#include <QPointer>
#include <QSize>
#include <QUrl>
#include <QWidget>
#include <chrono>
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
class MainWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Orvetta";
    static constexpr std::chrono::milliseconds kRequestPause{1500};
    // The preview mode in which the window shows the album of pageUrl, loaded by itself.
    static constexpr const char* kLinkImagePreview = "LinkImagePreview";
    // 10395 by 10335 twips; the window grows from there and shrinks down to kMinimumSize.
    static constexpr QSize kOpeningSize{693, 689};
    static constexpr QSize kMinimumSize{520, 320};

    MainWindow(AppState& state, MessageService& messages, AlbumChooser& albums,
               MainWindowFeatures features, QWidget* parent = nullptr);
    ~MainWindow() override;

    // What the features work with. Messages stop once the window has closed.
    AppState& state() { return m_state; }
    MessageService& messages() { return m_messages; }
    webengine::BrowserPane& previewPane() { return *m_previewPane; }
    // Hidden: loads a page whose pictures the preview pane is to show.
    webengine::BrowserPane& pageLoaderPane() { return *m_pageLoaderPane; }
    QComboBox& pageList() { return *m_pageList; }
    AlbumChooser& albums() { return m_albums; }

    // Which page "Pick Pictures..." takes its pictures from: the one whose album was shown last.
    // Where the pictures of the page album shown last come from.
    enum class PicturePage { PickedInList, LoadedByAddress, ReadByExtension };
    PicturePage picturePage() const { return m_picturePage; }
    void setPicturePage(PicturePage page) { m_picturePage = page; }

    QUrl startPageUrl() const;
    QUrl tutorialUrl() const;

    // The album whose gallery "Images Album" shows; the empty album until one is chosen.
    const albumdb::Album& galleryAlbum() const { return m_galleryAlbum; }

    // Reads the album's addresses, keeps the request page in generatedPage and writes it into
    // the preview pane after the pause.
    Status requestAlbumGallery(const albumdb::Album& album);

    // What the preview pane shows; the page buttons are on, and act on its pictures, only
    // over an album that has loaded.
    PaneContent shownContent() const;
    // Keeps `page` in generatedPage and writes it into the preview pane, where it shows
    // `content` once loaded.
    void showGeneratedPage(std::string page, PaneContent content);
    // Plays the addresses as a slide show in the preview pane and comes to the front.
    void playSlideShowOf(const std::vector<std::string>& addresses);

    // A page a command shows later (the gallery after its pause, the album of a page still
    // loading) stays with the window while it comes. Any other command drops it first, and so
    // does closing, so that nothing replaces what the user chose last; meanwhile the page
    // buttons are off. A dropped page is deleted later; `awaits` tells it it was dropped.
    void awaitPage(QObject* coming);
    bool awaits(const QObject* coming) const;

    // Full screen: the preview pane alone on the whole screen, and back as the window was.
    bool isPaneAlone() const;
    void setPaneAlone(bool alone);

    // Seams for tests and benchmarks.
    void setRequestPause(std::chrono::milliseconds pause) { m_requestPause = pause; }
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }
    // Asks for the address of "Album of Address..."; nothing when the user cancels.
    using AddressAsker = std::function<std::optional<QString>(QWidget* parent)>;
    void setAddressAsker(AddressAsker asker) { m_askAddress = std::move(asker); }

signals:
    void closed();
    void paneAloneChanged(bool alone);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void createControls();
    void createOptions();
    void createPageAlbumControls();
    void layOutControls();
    void orderTabs();
    void connectHandlers();
    void showOpeningPages();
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
    void showVideoGallery();
    void showAddressAlbum();
    void pickPictures();
    void loadPageAlbums();
    void dropAwaitedPage();
    void writeGallery(const std::string& page, const QUrl& gallery);
    void updatePageButtons();
    void showLoading(bool loading);
    // Runs a handler; a failure it reports (or throws) is shown titled with the caption.
    void guarded(const std::function<Status()>& handler);
    Status runFeature(const std::function<Status(MainWindow&)>& feature, const char* what);
    // Loads a web page into the preview pane.
    Status navigateTo(const QUrl& url);
    QUrl siteRootPage(const QString& path) const;

    AppState& m_state;
    MessagesWhileOpen m_messages;
    AlbumChooser& m_albums;
    MainWindowFeatures m_features;
    albumdb::Album m_galleryAlbum;
    std::vector<std::string> m_galleryAddresses; // as the gallery shown was requested

    QRadioButton* m_startPageOption = nullptr;
    QRadioButton* m_slideShowOption = nullptr;
    QRadioButton* m_albumOption = nullptr;
    webengine::BrowserPane* m_previewPane = nullptr;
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
    std::chrono::milliseconds m_requestPause = kRequestPause;
    std::function<bool(const QUrl&)> m_openUrl;
    AddressAsker m_askAddress;
    bool m_showingLoading = false;
    PicturePage m_picturePage = PicturePage::PickedInList;
    // From closing on: commands still on the stack stop waiting.
    std::optional<AbandonedWaits> m_abandonedWaits;
};

} // namespace brisklet::ui
