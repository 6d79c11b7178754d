#pragma once

#include "common/Result.h"

#include <filesystem>
#include <string_view>

namespace brisklet::host {

// Writes a page's snapshot for Brisklet to a new file of a unique name, open to this user
// alone (0600), and answers its path. The file is made by this call (O_EXCL), never found
// there, and no link is followed. It goes into $XDG_RUNTIME_DIR when that is this user's
// alone, as the desktop's rules make it; else into "brisklet-UID" in $TMPDIR (or /tmp), made
// for this user alone (0700). A folder of that name that is a link, another user's or open to
// others is refused, never used.
Result<std::filesystem::path> writePrivateSnapshotFile(std::string_view snapshot);

} // namespace brisklet::host
