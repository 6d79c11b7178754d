/*
 * Decides from environment variables alone whether windows can be shown: a Qt platform starting
 * with offscreen or minimal means none, and otherwise a non-empty DISPLAY or WAYLAND_DISPLAY means
 * one.
 */
#include "Display.h"

#include <cstdlib>
#include <string_view>

namespace brisklet {
namespace {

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

} // namespace brisklet
