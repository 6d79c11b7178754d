#pragma once

#include "common/Result.h"

struct sqlite3;

namespace brisklet::albumdb {

// The engine's error for a failed call: its extended code and its own text.
Error errorOf(sqlite3* db, int rc);

} // namespace brisklet::albumdb
