#pragma once

#include "MainWindowFeatures.h"
#include "common/Result.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAbstractButton;
class QComboBox;
class QPlainTextEdit;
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

// "Orvetta", the main window: one large preview pane, three options that choose what it
// shows (the start page, the slide show, an album gallery) and the picture buttons below.
class MainWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Orvetta";
    static constexpr std::chrono::milliseconds kRequestPause{1500};
    // The preview mode in which the window shows the album of gPageUrl, loaded by itself.
    static constexpr const char* kLinkImagePreview = "LinkImagePreview";

    MainWindow(AppState& state, MessageService& messages, AlbumChooser& albums,
               MainWindowFeatures features, QWidget* parent = nullptr);
    ~MainWindow() override;

    // What the features work with.
    AppState& state() { return m_state; }
    MessageService& messages() { return m_messages; }
    webengine::BrowserPane& previewPane() { return *m_wbPreviewImages; }
    webengine::BrowserPane& createImagePane() { return *m_wbCreateImagee; }
    webengine::BrowserPane& advertisementPane() { return *m_wbAdvertisement; }
    QPlainTextEdit& htmlCodeStore() { return *m_txtHtmlCode; }
    QComboBox& webPageList() { return *m_cmbWebPage; }

    QUrl winnerPageUrl() const;
    QUrl tutorialUrl() const;

    // Reads the album's addresses, keeps the request page in gGeneratedHtml and writes it into
    // the preview pane after the pause.
    Status CreateAlbumGalleryRequest(std::int16_t albumId, const std::string& albumName);

    // Seams for tests and benchmarks.
    void setRequestPause(std::chrono::milliseconds pause) { m_requestPause = pause; }
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }
    // Asks for the address of "Album of Address..."; nothing when the user cancels.
    using AddressAsker = std::function<std::optional<QString>(QWidget* parent)>;
    void setAddressAsker(AddressAsker asker) { m_askAddress = std::move(asker); }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void connectHandlers();
    void Form_Load();
    void optWinner_Click();
    void optImages_Click();
    void optLinkImages_Click();
    void cmdImagSlideShow_Click();
    void cmdDownloadImages_Click();
    void cmdTutorial_Click();
    void cmdAbout_Click();
    void cmbWebPage_Click();
    void cmdRefreshPages_Click();
    void cmdVideoGallery_Click();
    void cmdAddressAlbum_Click();
    void createPageAlbumControls();
    void loadPageAlbums();
    void setPageButtonsEnabled(bool enabled);
    void showLoading(bool loading);
    // Runs a handler; a failure it reports (or throws) is shown titled with the caption.
    void guarded(const std::function<Status()>& handler);
    Status runFeature(const std::function<Status(MainWindow&)>& feature, const char* what);
    Status navigateTo(webengine::BrowserPane& pane, const QUrl& url);
    QUrl siteRootPage(const QString& path) const;

    AppState& m_state;
    MessageService& m_messages;
    AlbumChooser& m_albums;
    MainWindowFeatures m_features;

    QRadioButton* m_optWinner = nullptr;
    QRadioButton* m_optImages = nullptr;
    QRadioButton* m_optLinkImages = nullptr;
    webengine::BrowserPane* m_wbPreviewImages = nullptr;
    webengine::BrowserPane* m_wbCreateImagee = nullptr;
    webengine::BrowserPane* m_wbAdvertisement = nullptr;
    QAbstractButton* m_cmdTutorial = nullptr;
    QAbstractButton* m_cmdDownloadImages = nullptr;
    QAbstractButton* m_cmdImagSlideShow = nullptr;
    QAbstractButton* m_cmdClose = nullptr;
    QAbstractButton* m_cmdAbout = nullptr;
    QPlainTextEdit* m_txtHtmlCode = nullptr;
    QComboBox* m_cmbWebPage = nullptr;
    QAbstractButton* m_cmdRefreshPages = nullptr;
    QAbstractButton* m_cmdVideoGallery = nullptr;
    QAbstractButton* m_cmdAddressAlbum = nullptr;

    QTimer m_requestWrite;
    std::chrono::milliseconds m_requestPause = kRequestPause;
    std::function<bool(const QUrl&)> m_openUrl;
    AddressAsker m_askAddress;
    bool m_showingLoading = false;
};

} // namespace brisklet::ui
