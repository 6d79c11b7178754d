#include "GuiApplication.h"

#include <QApplication>
#include <cstdlib>

namespace brisklet::ui {
namespace {

// Made on first use, and closed by closeGuiApplication() while the rest of Qt is still alive:
// left to static destruction it would outlive Qt's own globals and crash at exit (seen after
// an input box had been shown).
QApplication* created = nullptr;
QtMessageHandler handlerBeforeStart = nullptr;

// Qt aborts when no platform plugin can start (none installed, or the display cannot be
// reached). Its own lines say why; the run then ends with the error status, not a crash.
void endRunOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    handlerBeforeStart(type, context, message);
    if (type == QtFatalMsg)
        std::_Exit(1);
}

} // namespace

void ensureGuiApplication(const std::function<void()>& prepare) {
    if (QCoreApplication::instance() != nullptr)
        return;
    if (prepare)
        prepare();
    static int argc = 1;
    static char name[] = "brisklet";
    static char* argv[] = {name, nullptr};
    handlerBeforeStart = qInstallMessageHandler(endRunOnFatal);
    created = new QApplication(argc, argv);
    qInstallMessageHandler(handlerBeforeStart);
    QApplication::setApplicationName(QStringLiteral("Brisklet"));
}

void closeGuiApplication() {
    delete created;
    created = nullptr;
}

} // namespace brisklet::ui
