#pragma once

#include "common/Result.h"

#include <filesystem>

namespace brisklet::registry {

// A file that only root and this user can change: a regular file that, with every folder on its
// real path, is owned by root or the user and writable by no group and no other user. Answers
// that real path, or why the file is not trusted.
Result<std::filesystem::path> trustedFile(const std::filesystem::path& file);

} // namespace brisklet::registry
