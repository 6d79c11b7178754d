#pragma once

#include "common/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace brisklet::host {

// Starts program with these arguments, never through a shell, and does not wait for it. It runs
// in a session of its own, so it outlives the browser's end of the connection, and reads and
// writes nothing of the host's message stream. The caller ignores SIGCHLD, so that no ended
// child is left behind.
Status startDetached(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments);

} // namespace brisklet::host
