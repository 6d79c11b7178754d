#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brisklet {

// The longest file name, in bytes, that the usual Linux file systems accept.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// The part of an address after its last "/", or the whole address when it has none.
std::string fileNameFromAddress(std::string_view address);

// The name a picture is saved under: the address's file name without query or fragment,
// "image" when that leaves nothing usable (empty, "." or ".."), " (number)" before the
// extension when number > 0, shortened to maxBytes with the extension kept.
std::string downloadFileName(std::string_view address, int number = 0,
                             std::size_t maxBytes = kMaxFileNameBytes);

} // namespace brisklet
