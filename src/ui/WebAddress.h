#pragma once

#include <QLatin1String>
#include <QUrl>

namespace brisklet::ui {

// Whether an address may be handed to the user's browser: only http and https with a host,
// since an address from a command line or a page could name a local file or a script.
inline bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace brisklet::ui
