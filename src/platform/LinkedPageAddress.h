#pragma once

#include <QUrl>
#include <string>

namespace brisklet {

// The address to load for pageUrl, which may have lost its scheme ("host/page.html") or, for
// a local file, its leading slash ("home/ann/page.html").
QUrl linkedPageAddress(const std::string& pageUrl);

} // namespace brisklet
