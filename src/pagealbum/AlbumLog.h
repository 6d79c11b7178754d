#pragma once

#include "common/Result.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace brisklet::pagealbum {

// Past this size the log makes way for a new one; the one before is kept beside it.
inline constexpr std::uintmax_t kAlbumLogLimit = 10 * 1024 * 1024;

// Appends the page and CR LF to the log, creating it when missing. The log is only ever a
// regular file of its own name: a link there (symbolic or hard), a folder or a pipe is refused,
// so no run writes into a file the name only points to. A log that has reached kAlbumLogLimit
// first moves to its name with ".1" added, replacing the older log there.
Status appendToAlbumLog(const std::filesystem::path& log, std::string_view page);

} // namespace brisklet::pagealbum
