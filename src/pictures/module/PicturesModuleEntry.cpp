/*
 * The entry the main program looks up in the pictures module. It prepares Qt for a run that may
 * have no display, builds the GUI application that loading a hidden page needs, and runs the
 * pictures command with the browser endpoint from the user's settings and the standard streams.
 */
#include "pictures/PicturesModule.h"
#include "pictures/PicturesRun.h"
#include "platform/Display.h"
#include "platform/UserSettings.h"
#include "startup/CommandOptions.h"

#include <QApplication>
#include <QLoggingCategory>
#include <iostream>

extern "C" Q_DECL_EXPORT int brisklet_pictures(const brisklet::PicturesRequest& request) {
    // The page is loaded out of sight: no display is needed.
    if (!brisklet::hasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // Static because QApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "brisklet";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    const QUrl endpoint(brisklet::UserSettings().remoteDebuggingEndpoint());
    return brisklet::pictures::runPictures(request, endpoint, std::cout, std::cerr);
}
