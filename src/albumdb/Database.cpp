/*
 * Owns the run's sqlite3 handle together with the file path that error messages name. open checks
 * the file exists and is readable, opens it read-write, sets the busy timeout, extended codes and
 * casefold, and refuses a file without the three album tables. Only after those checks does it
 * switch a writable file to WAL. The destructor and move assignment close the handle; a moved-from
 * Database holds null.
 */
#include "Database.h"

#include "CaseFolding.h"
#include "DatabaseError.h"

#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

namespace brisklet::albumdb {
namespace {

// A missing table means a foreign or damaged file: report it before anything writes to it.
Status checkTables(const Database& db, const std::filesystem::path& file) {
    const auto tables = db.integer("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                   "name IN ('FvCategory', 'FvPages', 'ImageList')");
    if (!tables)
        return fileError(file, tables.error().code,
                         "cannot be read: " + tables.error().description);
    // The count covers only the three listed names, so 3 means all are present. A file holding two
    // of them fails as SQLITE_CORRUPT.
    if (*tables != 3)
        return fileError(file, SQLITE_CORRUPT, "does not hold the album tables.");
    return success();
}

} // namespace

Database::Database(sqlite3* db, std::filesystem::path file) : m_db(db), m_file(std::move(file)) {}

Database::Database(Database&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_file(std::move(other.m_file)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        // The current handle is closed before the other's is taken, so it is not leaked.
        sqlite3_close_v2(m_db);
        m_db = std::exchange(other.m_db, nullptr);
        m_file = std::move(other.m_file);
    }
    return *this;
}

Database::~Database() {
    sqlite3_close_v2(m_db);
}

Result<Database> Database::open(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return fileError(file, SQLITE_CANTOPEN, "is missing.");
    // Tested up front so an unreadable file gets the system's reason in words.
    if (::access(file.c_str(), R_OK) != 0)
        return fileError(file, SQLITE_CANTOPEN,
                         "cannot be read: " + std::string(std::strerror(errno)) + ".");

    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    // The handle is wrapped before rc is checked, so even a failed open, which still yields a
    // handle, is closed on every return.
    Database db(handle, file);
    if (rc != SQLITE_OK)
        return fileError(file, rc, "cannot be opened: " + errorOf(handle, rc).description);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    // Extended codes let wordsFor tell SQLITE_READONLY_DIRECTORY apart from plain read-only.
    sqlite3_extended_result_codes(handle, 1);
    if (const int added = addCaseFolding(handle); added != SQLITE_OK)
        return fileError(file, added, "cannot be opened: " + errorOf(handle, added).description);
    if (auto tables = checkTables(db, file); !tables)
        return tables.error();
    // A read-only file keeps its journal mode; it can still be read.
    if (!sqlite3_db_readonly(handle, "main"))
        (void)db.execute("PRAGMA journal_mode = WAL");
    return db;
}

Result<Statement> Database::compile(std::string_view sql) const {
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        return errorOf(m_db, rc);
    return Statement(m_db, stmt);
}

std::int64_t Database::changes() const {
    return sqlite3_changes64(m_db);
}

Result<std::int64_t> Database::dataVersion() const {
    const auto version = integer("PRAGMA data_version");
    if (!version)
        return version.error();
    return version->value_or(0);
}

std::string Database::describeFailure(std::string_view notDone, const Error& error) const {
    return std::string(notDone) + ": " + failureReason(m_file, error) + ".";
}

void Database::rollback() const {
    // Runs only while a transaction is open; after some errors SQLite has already rolled back, and
    // a second ROLLBACK would fail.
    if (!sqlite3_get_autocommit(m_db))
        (void)execute("ROLLBACK");
}

} // namespace brisklet::albumdb
