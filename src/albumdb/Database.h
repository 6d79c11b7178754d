#pragma once

#include "Statement.h"
#include "common/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;

namespace brisklet::albumdb {

// The one connection to the album database of a run.
class Database {
public:
    // How long a statement waits for another run's lock, in milliseconds.
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens an existing album database; never creates one. WAL journal, 5 s busy timeout.
    static Result<Database> open(const std::filesystem::path& file);

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    ~Database();

    // Prepares `sql` with the values bound to its parameters in order (Statement::bindAll).
    template <typename... Values>
    Result<Statement> prepare(std::string_view sql, const Values&... values) const {
        auto statement = compile(sql);
        if (statement)
            statement->bindAll(values...);
        return statement;
    }
    // Runs `sql`, which returns no rows, with the values bound.
    template <typename... Values>
    Status execute(std::string_view sql, const Values&... values) const {
        auto statement = prepare(sql, values...);
        if (!statement)
            return statement.error();
        return statement->run();
    }
    // Whether `sql`, with the values bound, returns a row.
    template <typename... Values>
    Result<bool> hasRow(std::string_view sql, const Values&... values) const {
        auto statement = prepare(sql, values...);
        if (!statement)
            return statement.error();
        return statement->step();
    }
    // The one whole number `sql` returns with the values bound, as a count or a MAX; nothing
    // when it is Null or there is no row.
    template <typename... Values>
    Result<std::optional<std::int64_t>> integer(std::string_view sql,
                                                const Values&... values) const {
        auto statement = prepare(sql, values...);
        if (!statement)
            return statement.error();
        return statement->singleInteger();
    }
    // Rows the last finished INSERT, UPDATE or DELETE changed.
    std::int64_t changes() const;
    // A number that moves whenever another connection, of this run or another, has committed
    // a change to the file.
    Result<std::int64_t> dataVersion() const;
    // What was not done and why, in words, naming this file: "The picture was not added to the
    // slide-show list: the album database FILE is in use by another program."
    std::string describeFailure(std::string_view notDone, const Error& error) const;

    // Runs `work` (returning a Result) inside BEGIN IMMEDIATE, so that a read followed by a
    // write sees no other writer in between. Commits on success, rolls back on error.
    template <typename Work> auto immediate(Work&& work) const -> decltype(work()) {
        if (auto begun = execute("BEGIN IMMEDIATE"); !begun)
            return begun.error();
        auto result = std::forward<Work>(work)();
        if (!result) {
            rollback();
            return result;
        }
        if (auto committed = execute("COMMIT"); !committed) {
            rollback();
            return committed.error();
        }
        return result;
    }

private:
    Database(sqlite3* db, std::filesystem::path file);
    Result<Statement> compile(std::string_view sql) const;
    void rollback() const;

    sqlite3* m_db = nullptr;
    std::filesystem::path m_file;
};

// The file itself (DatabaseFile.cpp): made fresh, copied from the fresh one shipped, or copied
// from a database in use.

// Creates a fresh album database with the tables in place, unless `file` already exists.
// Answers true when it created the file. The file appears whole or not at all.
Result<bool> createAlbumDatabase(const std::filesystem::path& file);

// Starts `file` as a copy of the fresh database `fresh`, unless `file` already exists. Answers
// true when it copied. The copy appears whole or not at all, readable by its owner only; when
// several runs start it at once, the first copy placed is the one kept.
Result<bool> copyAlbumDatabase(const std::filesystem::path& fresh,
                               const std::filesystem::path& file);

// Starts `file` as a copy of the album database `from`, which may be in use: everything its
// committed transactions hold, also what still waits in its journal. `from` is only read. Unless
// `file` already exists; answers true when it copied. The copy appears whole or not at all,
// readable by its owner only; when several runs start it at once, the first copy placed is kept.
Result<bool> snapshotAlbumDatabase(const std::filesystem::path& from,
                                   const std::filesystem::path& file);

} // namespace brisklet::albumdb
