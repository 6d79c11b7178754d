#pragma once

#include "startup/DocumentSnapshot.h"

#include <string>
#include <vector>

namespace brisklet::slideshow {

// The addresses of the pictures at positions 0, 2, 4, ... of a document: a gallery shows each
// picture twice (thumbnail, then full view), so this takes each picture once.
std::vector<std::string> everySecondPicture(const DocumentSnapshot& document);

} // namespace brisklet::slideshow
