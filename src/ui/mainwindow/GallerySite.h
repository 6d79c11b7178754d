#pragma once

#include "common/Result.h"

namespace brisklet {
struct AppState;
class UserSettings;
namespace site {
class BuiltInSite;
}

// Starts the built-in site when webSiteUrl is its address. When the configured port is
// taken, a free one is used and webSiteUrl and the settings follow it.
Status startGallerySite(AppState& state, UserSettings& settings, site::BuiltInSite& site);

} // namespace brisklet
