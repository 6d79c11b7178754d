#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brisklet {

// The longest file name, in bytes, that the usual Linux file systems accept.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// The name a picture is saved under, always a plain visible name inside the chosen folder:
// the last part of the address's path (query and fragment say nothing about the file),
// percent-decoded when that gives valid UTF-8 (otherwise left encoded, stray bytes as "%XX");
// "/", control characters and format characters (bidirectional controls, zero-width characters,
// ...) become "_" and leading dots are dropped; "image" when nothing is
// left. " (number)" goes before the extension when number > 0, and the name is shortened to
// maxBytes before the extension, never inside a character or a "%XX".
std::string downloadFileName(std::string_view address, int number = 0,
                             std::size_t maxBytes = kMaxFileNameBytes);

} // namespace brisklet
