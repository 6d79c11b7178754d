#pragma once

#include "common/Result.h"
#include "pages/DocumentSnapshot.h"

#include <QUrl>
#include <QWebEngineView>
#include <chrono>
#include <functional>
#include <string>

class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;

namespace brisklet::webengine {

// A browser pane of the windows: navigation, its loading state, the document read as one
// snapshot, and generated pages written into it whole.
class BrowserPane : public QWebEngineView {
    Q_OBJECT
public:
    // Pictures at "<programFolder>/..." in generated pages come from that folder.
    BrowserPane(const QString& programFolder, QWidget* parent = nullptr);
    ~BrowserPane() override;

    // How a written page comes into view.
    enum class Showing {
        AsItLoads,
        // Whole, once its text has loaded; its pictures are fetched after that. Painting a page
        // of thousands of thumbnails as it arrives, and fetching them meanwhile, would hold up
        // its text several times over.
        WhenTextLoaded,
    };

    void navigate(const QUrl& url);
    // Clear, Write and Close in one: the pane shows `html` (any size), runs its scripts,
    // loads its local and remote pictures and can post its forms. Answers the address the
    // page loads from.
    QUrl writePage(const std::string& html, Showing showing = Showing::AsItLoads);

    // True from the start of a load until it ends.
    bool busy() const { return m_busy; }
    // 0 before anything was loaded, 1 while loading, 4 once complete.
    int readyState() const;

    using SnapshotCallback = std::function<void(Result<DocumentSnapshot>)>;
    // Reads the current document in one script evaluation; the answer comes later.
    void readSnapshot(SnapshotCallback callback);
    // The same, waiting for the answer while the window keeps processing events (the user's
    // too); abandoned waits give up (BoundedWait).
    Result<DocumentSnapshot> waitForSnapshot(std::chrono::milliseconds bound = kDefaultWait);
    // Processes events until the current load has ended; false when the bound passed first.
    bool waitUntilLoaded(std::chrono::milliseconds bound = kDefaultWait);

    static constexpr std::chrono::milliseconds kDefaultWait{30000};

signals:
    void loadingChanged(bool busy);
    // The user opened a link of the page in a new window (a link with a target, a middle
    // click); the pane shows no other windows, so it only passes the address on.
    void openInNewWindowRequested(const QUrl& url);

private:
    void followLoad(const QWebEngineLoadingInfo& info);
    void passOnNewWindow(QWebEngineNewWindowRequest& request);
    void setBusy(bool busy);
    void releaseWrittenPage();
    void holdBackUntilLoaded(const QUrl& page);
    void showHeldBackPage();

    QString m_programFolder;
    QUrl m_writtenPage;
    QUrl m_heldBackPage; // loading out of view, its pictures held back
    bool m_showAfterLoad = false;
    bool m_busy = false;
    bool m_loadedOnce = false;
};

} // namespace brisklet::webengine
