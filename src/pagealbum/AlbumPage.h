#pragma once

#include "common/Result.h"
#include "pages/DocumentSnapshot.h"

#include <string>
#include <string_view>
#include <vector>

namespace brisklet::pagealbum {

// The prologue with its stylesheet link pointed at "<program folder>/ps.css".
std::string preparePrologue(std::string_view prologue, std::string_view programFolder);

// The album page of the pictures, in document order: prologue, header with the count, four
// thumbnails to a row, footer. Addresses are escaped for where they stand; the size line shows
// each picture's size as the page gives it, however large. Fails with a message for the user
// when there is no picture.
Result<std::string> writeAlbumPage(const std::vector<PictureInfo>& pictures,
                                   std::string_view programFolder);

} // namespace brisklet::pagealbum
