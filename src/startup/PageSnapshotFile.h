#pragma once

#include "common/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace brisklet {

// No snapshot is larger than the largest message the browser's host takes.
inline constexpr std::size_t kMaxPageSnapshotSize = 64 * 1024 * 1024;

// Reads the file in which the browser's host left a page's snapshot, then removes it. Only a
// file the host could have made is read: a regular file of this user's, open to this user
// alone (0600), with no other name, no larger than kMaxPageSnapshotSize, reached without
// following a link. Anything else is refused and left where it is.
Result<std::string> takePageSnapshotFile(const std::filesystem::path& file);

} // namespace brisklet
