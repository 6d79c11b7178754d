#include "GallerySite.h"

#include "platform/UserSettings.h"
#include "site/BuiltInSite.h"
#include "startup/AppState.h"

namespace brisklet {

Status startGallerySite(AppState& state, const UserSettings& settings, site::BuiltInSite& site) {
    const quint16 configured = settings.sitePort();
    if (state.webSiteUrl != builtInSiteUrl(configured).toStdString())
        return success(); // an outside site serves the galleries
    auto port = site.start(configured);
    if (!port)
        return port.error();
    // Bookmarked pages of the site name the user's port: another one serves this run only.
    state.webSiteUrl = builtInSiteUrl(*port).toStdString();
    return success();
}

} // namespace brisklet
