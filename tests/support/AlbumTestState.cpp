/*
 * Test helpers over a fresh album database in a temporary program folder. The constructor points
 * the shared state at that folder and opens its database. exec, count and row then run raw SQL on
 * that same connection and throw std::runtime_error, carrying the statement text, whenever the
 * engine fails. makeReadOnly restricts later use of the connection, so the program's writes fail
 * while reads still work.
 */
#include "AlbumTestState.h"

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace brisklet::test {
namespace {

// Turns the failable open result into either a moved-out database or an exception with the
// engine's description.
albumdb::Database open(const std::filesystem::path& file) {
    auto db = albumdb::Database::open(file);
    if (!db)
        throw std::runtime_error(db.error().description);
    return std::move(*db);
}

// The thrown message starts with the SQL text, so a failing setup statement names itself.
albumdb::Statement prepare(const albumdb::Database& db, const std::string& sql) {
    auto statement = db.prepare(sql);
    if (!statement)
        throw std::runtime_error(sql + ": " + statement.error().description);
    return std::move(*statement);
}

} // namespace

// programFolder is set first, and the database is the one inside that same folder.
AlbumTestState::AlbumTestState() {
    state.programFolder = folder.path();
    state.database.emplace(open(folder.database()));
}

void AlbumTestState::exec(const std::string& sql) {
    if (auto done = state.database->execute(sql); !done)
        throw std::runtime_error(sql + ": " + done.error().description);
}

std::int64_t AlbumTestState::count(const std::string& sql) {
    auto query = prepare(*state.database, sql);
    // Throws both when the step fails and when it returns no row. Only column 0 of the first row
    // is read, so a query such as SELECT COUNT(*) fits.
    if (auto row = query.step(); !row || !*row)
        throw std::runtime_error(sql + ": no row");
    return query.integer(0);
}

std::vector<std::optional<std::string>> AlbumTestState::row(const std::string& sql, int columns) {
    auto query = prepare(*state.database, sql);
    auto found = query.step();
    if (!found)
        throw std::runtime_error(sql + ": " + found.error().description);
    std::vector<std::optional<std::string>> values;
    // When the step found no row, the loop never runs and the vector comes back empty. Otherwise
    // it holds exactly `columns` entries, with Null columns as nullopt.
    for (int column = 0; *found && column < columns; ++column)
        values.push_back(query.isNull(column) ? std::nullopt
                                              : std::optional<std::string>(query.text(column)));
    return values;
}

void AlbumTestState::makeReadOnly() {
    // For a non-root user, write permission is removed and the database reopened. emplace replaces
    // the old connection, so the new one sees a file it can only read.
    if (geteuid() != 0) {
        // A real read-only file: the engine opens it for reading only.
        std::filesystem::permissions(folder.database(), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::group_read |
                                                            std::filesystem::perms::others_read);
        state.database.emplace(open(folder.database()));
        return;
    }
    // Root writes any file whatever its mode, so the connection is put in the engine's own
    // read-only mode, which refuses writes with the same error as a read-only file.
    exec("PRAGMA query_only = ON");
}

} // namespace brisklet::test
