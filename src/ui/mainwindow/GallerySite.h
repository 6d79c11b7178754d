#pragma once

#include "common/Result.h"

namespace brisklet {
struct AppState;
class UserSettings;
namespace site {
class BuiltInSite;
}

// Starts the built-in site when gWebSiteUrl is its address. When the configured port is
// taken, a free one is used and gWebSiteUrl and the settings follow it.
Status startGallerySite(AppState& state, UserSettings& settings, site::BuiltInSite& site);

} // namespace brisklet
