#include "GuiApplication.h"

#include <QApplication>
#include <cstdlib>
#include <string_view>

namespace brisklet::ui {
namespace {

// Made on first use, and closed by closeGuiApplication() while the rest of Qt is still alive:
// left to static destruction it would outlive Qt's own globals and crash at exit (seen after
// an input box had been shown).
QApplication* created = nullptr;

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

bool hasDisplay() {
    if (const char* platform = std::getenv("QT_QPA_PLATFORM")) {
        const std::string_view name(platform);
        if (name.starts_with("offscreen") || name.starts_with("minimal"))
            return false;
    }
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

void ensureGuiApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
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
