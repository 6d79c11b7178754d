#pragma once

#include "common/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;

namespace brisklet::albumdb {

// The engine's error for a failed call: its extended code and its own text.
Error errorOf(sqlite3* db, int rc);

// "The album database "FILE" " and the problem.
Error fileError(const std::filesystem::path& file, int code, std::string_view problem);

// A failure the store finds itself rather than the engine. `reason` reads as the end of a
// sentence about what was not done: "there is no album number left after 32767".
Error storeError(std::string reason);

// Why a statement on the album database `file` failed, in words: "the album database FILE is in
// use by another program".
std::string failureReason(const std::filesystem::path& file, const Error& error);

} // namespace brisklet::albumdb
