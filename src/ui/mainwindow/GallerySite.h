#pragma once

#include "common/Result.h"

namespace brisklet {
struct AppState;
class UserSettings;
namespace site {
class BuiltInSite;
}

// Starts the built-in site when webSiteUrl is its address. When the configured port is
// taken, a free one is used for this run: webSiteUrl follows it, the settings keep the port.
Status startGallerySite(AppState& state, const UserSettings& settings, site::BuiltInSite& site);

} // namespace brisklet
