/*
 * Wraps one SQLite prepared statement: binding values, stepping through rows and reading the
 * columns of the current row. A failed bind is not reported at once. Only the first failing code
 * is kept in m_bindError, and step() returns it before SQLite runs the statement. bindAll() calls
 * reset() first, which clears that code, so each round of binding starts clean. Column readers
 * apply to the row that the last step() returning true left current. The destructor finalizes the
 * handle, and a move leaves the source holding none.
 */
#include "Statement.h"

#include "DatabaseError.h"
#include "StoredDate.h"

#include <sqlite3.h>
#include <strings.h>

namespace brisklet::albumdb {

Statement::Statement(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}

Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_bindError(other.m_bindError) {
    // The moved-from object keeps a null handle, so its destructor's sqlite3_finalize does
    // nothing.
    other.m_stmt = nullptr;
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

// Keeps only the first failure, so a later good bind cannot hide it: codes OK, SQLITE_RANGE, OK
// leave SQLITE_RANGE.
void Statement::noteBind(int rc) {
    if (rc != SQLITE_OK && m_bindError == 0)
        m_bindError = rc;
}

// The index is raised before use because SQLite numbers parameters from 1, so bindAll's index of 0
// gives the first value parameter 1.
void Statement::bindNext(int& index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would store as NULL.
    noteBind(sqlite3_bind_text64(m_stmt, ++index, text.empty() ? "" : text.data(), text.size(),
                                 SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::bindNext(int& index, std::int64_t number) {
    noteBind(sqlite3_bind_int64(m_stmt, ++index, number));
}

void Statement::bindNext(int& index, std::nullopt_t) {
    noteBind(sqlite3_bind_null(m_stmt, ++index));
}

// Moments and days are stored as StoredDate text, which sorts as the moments do.
void Statement::bindNext(int& index, std::chrono::local_seconds moment) {
    bindNext(index, storedText(moment));
}

void Statement::bindNext(int& index, std::chrono::year_month_day day) {
    bindNext(index, storedText(day));
}

Result<bool> Statement::step() {
    // The statement is not run; the saved code is described with sqlite3_errstr.
    if (m_bindError != 0)
        return Error{m_bindError, sqlite3_errstr(m_bindError)};
    switch (const int rc = sqlite3_step(m_stmt)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        // Every other code, busy or constraint among them, becomes an Error through the
        // connection's errorOf.
        return errorOf(m_db, rc);
    }
}

Status Statement::run() {
    // Rows, if any, are stepped over and dropped.
    return forEachRow([] {});
}

Result<std::optional<std::int64_t>> Statement::singleInteger() {
    auto row = step();
    if (!row)
        return row.error();
    // No row and a Null first column both give an empty optional; the statement stays on that row
    // and is not stepped to its end.
    if (!*row || isNull(0))
        return std::optional<std::int64_t>();
    return std::optional<std::int64_t>(integer(0));
}

void Statement::reset() {
    // Bindings stay as they are; only the run state and the saved bind error are cleared.
    sqlite3_reset(m_stmt);
    m_bindError = 0;
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::string Statement::text(int column) const {
    // sqlite3_column_text gives null for a Null column, which reads as an empty string here.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (data == nullptr)
        return {};
    // The length comes from sqlite3_column_bytes, taken after the text, so embedded NUL bytes are
    // kept.
    return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

std::optional<std::chrono::local_seconds> Statement::moment(int column) const {
    if (isNull(column))
        return std::nullopt;
    return storedMoment(text(column));
}

int Statement::columnIndex(std::string_view name) const {
    const int count = sqlite3_column_count(m_stmt);
    for (int i = 0; i < count; ++i) {
        const std::string_view column = sqlite3_column_name(m_stmt, i);
        // Lengths are compared first so that strncasecmp over name.size() cannot match a longer
        // column that only begins with the name, such as "idx" for "id".
        if (column.size() == name.size() &&
            strncasecmp(column.data(), name.data(), name.size()) == 0)
            return i;
    }
    return -1;
}

} // namespace brisklet::albumdb
