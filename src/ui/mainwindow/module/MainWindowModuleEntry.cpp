#include "platform/webengine/GeneratedPageScheme.h"
#include "ui/mainwindow/DialogAlbumChooser.h"
#include "ui/mainwindow/MainWindowModule.h"
#include "ui/mainwindow/MainWindowRun.h"

#include <QApplication>
#include <QLoggingCategory>
#include <memory>

// Both modalities run the window until it closes: the page-view mode ends the program when
// the window closes, the plain start returns to start-up, which ends the run.
extern "C" Q_DECL_EXPORT int brisklet_main_window(brisklet::AppState& state,
                                                  brisklet::MessageService& messages,
                                                  brisklet::WindowModality) {
    std::unique_ptr<QApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        // Both must come before the application object.
        brisklet::webengine::GeneratedPageScheme::registerScheme();
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        // The engine reports its graphics set-up on every start; users need none of it.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
        static int argc = 1;
        static char name[] = "brisklet";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Brisklet"));
    }
    brisklet::ui::DialogAlbumChooser albums;
    return brisklet::ui::runMainWindow(state, messages, albums, brisklet::ui::builtInFeatures());
}
