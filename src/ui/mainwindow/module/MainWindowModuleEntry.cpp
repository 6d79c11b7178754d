#include "platform/webengine/GeneratedPageScheme.h"
#include "ui/GuiApplication.h"
#include "ui/mainwindow/DialogAlbumChooser.h"
#include "ui/mainwindow/MainWindowModule.h"
#include "ui/mainwindow/MainWindowRun.h"

#include <QApplication>
#include <QLoggingCategory>

// Runs the window until it closes; closing it ends the run in every mode that opens it.
extern "C" Q_DECL_EXPORT int brisklet_main_window(brisklet::AppState& state,
                                                  brisklet::MessageService& messages) {
    brisklet::ui::ensureGuiApplication([] {
        brisklet::webengine::GeneratedPageScheme::registerScheme();
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        // The engine reports its graphics set-up on every start; users need none of it.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    });
    brisklet::ui::DialogAlbumChooser albums;
    const int status =
        brisklet::ui::runMainWindow(state, messages, albums, brisklet::ui::builtInFeatures());
    brisklet::ui::closeGuiApplication();
    return status;
}
