#include "GuiApplication.h"

#include <QApplication>

namespace brisklet::ui {
namespace {

// Made on first use, and closed by closeGuiApplication() while the rest of Qt is still alive:
// left to static destruction it would outlive Qt's own globals and crash at exit (seen after
// an input box had been shown).
QApplication* created = nullptr;

} // namespace

void ensureGuiApplication(const std::function<void()>& prepare) {
    if (QCoreApplication::instance() != nullptr)
        return;
    if (prepare)
        prepare();
    static int argc = 1;
    static char name[] = "brisklet";
    static char* argv[] = {name, nullptr};
    created = new QApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brisklet"));
}

void closeGuiApplication() {
    delete created;
    created = nullptr;
}

} // namespace brisklet::ui
