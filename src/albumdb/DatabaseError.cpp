/*
 * Turns the engine's return codes into Error values and Error values into words for the user.
 * Failures found by the store carry SQLITE_OK, which no engine failure uses, so failureReason
 * passes their text through unchanged.
 */
#include "DatabaseError.h"

#include <optional>
#include <sqlite3.h>

namespace brisklet::albumdb {
namespace {

// The code of the failures the store finds itself: no code of the engine's.
constexpr int kStoreErrorCode = SQLITE_OK;

// What the engine's usual failures mean for the user, after "the album database FILE".
std::optional<std::string_view> wordsFor(int code) {
    // Tested before masking, because its primary code is SQLITE_READONLY and it would otherwise
    // read as "is read-only".
    if (code == SQLITE_READONLY_DIRECTORY)
        return "lies in a folder that cannot be written";
    // The low byte is the primary code, so extended codes such as SQLITE_BUSY_SNAPSHOT share their
    // primary code's words.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "is in use by another program";
    case SQLITE_READONLY:
        return "is read-only";
    case SQLITE_FULL:
        return "cannot grow: the disk is full";
    case SQLITE_CORRUPT:
        return "is damaged";
    case SQLITE_NOTADB:
        return "is not a database";
    case SQLITE_CANTOPEN:
        return "cannot be opened";
    case SQLITE_IOERR:
        return "could not be read or written: the disk reported an error";
    default:
        return std::nullopt;
    }
}

} // namespace

Error errorOf(sqlite3* db, int rc) {
    // The connection's latest extended code and message are preferred. Without a connection, or
    // when it reports no error, rc's generic text is used.
    if (db != nullptr && sqlite3_errcode(db) != SQLITE_OK)
        return Error{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    return Error{rc, sqlite3_errstr(rc)};
}

Error fileError(const std::filesystem::path& file, int code, std::string_view problem) {
    return Error{code, "The album database \"" + file.string() + "\" " + std::string(problem)};
}

Error storeError(std::string reason) {
    return Error{kStoreErrorCode, std::move(reason)};
}

std::string failureReason(const std::filesystem::path& file, const Error& error) {
    if (error.code == kStoreErrorCode)
        return error.description;
    const std::string database = "the album database " + file.string() + " ";
    // For code SQLITE_BUSY and file /x/a.db this gives "the album database /x/a.db is in use by
    // another program".
    if (const auto words = wordsFor(error.code))
        return database + std::string(*words);
    // A code with no words quotes the engine's own text.
    return database + "answered \"" + error.description + "\"";
}

} // namespace brisklet::albumdb
