#include "DatabaseError.h"

#include <sqlite3.h>

namespace brisklet::albumdb {

Error errorOf(sqlite3* db, int rc) {
    if (db != nullptr && sqlite3_errcode(db) != SQLITE_OK)
        return Error{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    return Error{rc, sqlite3_errstr(rc)};
}

Error fileError(const std::filesystem::path& file, int code, std::string_view problem) {
    return Error{code, "The album database \"" + file.string() + "\" " + std::string(problem)};
}

} // namespace brisklet::albumdb
