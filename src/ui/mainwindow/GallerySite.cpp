#include "GallerySite.h"

#include "platform/UserSettings.h"
#include "site/BuiltInSite.h"
#include "startup/AppState.h"

namespace brisklet {

Status startGallerySite(AppState& state, UserSettings& settings, site::BuiltInSite& site) {
    const quint16 configured = settings.sitePort();
    if (state.webSiteUrl != builtInSiteUrl(configured).toStdString())
        return success(); // an outside site serves the galleries
    auto port = site.start(configured);
    if (!port)
        return port.error();
    if (*port != configured) {
        settings.setSitePort(*port);
        state.webSiteUrl = builtInSiteUrl(*port).toStdString();
        settings.setWebSiteUrl(QString::fromStdString(state.webSiteUrl));
    }
    return success();
}

} // namespace brisklet
