#pragma once

#include "common/Result.h"

#include <filesystem>
#include <string_view>

struct sqlite3;

namespace brisklet::albumdb {

// The engine's error for a failed call: its extended code and its own text.
Error errorOf(sqlite3* db, int rc);

// "The album database "FILE" " and the problem.
Error fileError(const std::filesystem::path& file, int code, std::string_view problem);

} // namespace brisklet::albumdb
