#pragma once

#include "pages/DocumentSnapshot.h"

#include <vector>

namespace brisklet {

// Sizes in bytes for the pictures whose size the page could not give (not those the browser
// failed to load, whose address does not serve the picture): a HEAD request's
// Content-Length for http(s) addresses (each address asked once, all at once), the file's
// size for file addresses. Whatever is not known within `milliseconds` stays unknown.
void fillUnknownFileSizes(std::vector<PictureInfo>& pictures, int milliseconds);

} // namespace brisklet
