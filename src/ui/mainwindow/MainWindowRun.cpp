#include "MainWindowRun.h"

#include "GallerySite.h"
#include "MainWindow.h"
#include "PageAlbumFeatures.h"
#include "WindowPlacement.h"
#include "common/Application.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "platform/UserSettings.h"
#include "site/BuiltInSite.h"
#include "startup/AppState.h"

#include <QEventLoop>
#include <QWebEngineView>

namespace brisklet::ui {

int runMainWindow(AppState& state, MessageService& messages, AlbumChooser& albums,
                  MainWindowFeatures features, MainWindowServices services) {
    site::BuiltInSite site;
    UserSettings settings;
    if (auto started = startGallerySite(state, settings, site); !started)
        messages.show(
            {started.error().description, std::string(kApplicationTitle), MessageIcon::Critical});

    // Page view without the extension's snapshot: the browser page named on the command line,
    // found before the window opens.
    if (!trimBlanks(state.pageUrl).empty() && state.previewMode != MainWindow::kLinkImagePreview &&
        !state.pageSnapshot)
        findBrowserPage(state, messages);

    MainWindow window(state, messages, albums, std::move(features), std::move(services));
    window.showOpeningPages();
    restorePlacement(window, settings);
    QEventLoop run;
    QObject::connect(&window, &MainWindow::closed, &window,
                     [&window, &settings] { rememberPlacement(window, settings); });
    QObject::connect(&window, &MainWindow::closed, &run, &QEventLoop::quit);
    // For the start-up benchmark: the run ends once the start page has loaded, with an error
    // status when it failed to, so that no figure is taken from a failed start.
    bool startPageFailed = false;
    if (qEnvironmentVariableIsSet("BRISKLET_QUIT_AFTER_START_PAGE"))
        QObject::connect(window.findChild<QWebEngineView*>(QStringLiteral("previewPane")),
                         &QWebEngineView::loadFinished, &window,
                         [&window, &startPageFailed](bool loaded) {
                             startPageFailed = !loaded;
                             window.close();
                         });
    window.show();
    run.exec();
    return startPageFailed ? 1 : 0;
}

} // namespace brisklet::ui
