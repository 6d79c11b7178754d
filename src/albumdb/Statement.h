#pragma once

#include "common/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace brisklet::albumdb {

// One prepared statement. Values are always bound, never spliced into the SQL text.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    ~Statement();

    // Parameters are numbered from 1. A failed bind is reported by the next step().
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, std::int64_t number);
    Statement& bindNull(int index);

    // True when a row is ready to read, false when the statement has finished.
    Result<bool> step();
    // Steps to the end, for statements that return no rows.
    Status run();
    // Makes the statement ready to run again with new values bound.
    void reset();
    // Steps to the end, calling `onRow()` for every row.
    template <typename OnRow> Status forEachRow(OnRow&& onRow) {
        for (;;) {
            auto row = step();
            if (!row)
                return row.error();
            if (!*row)
                return success();
            onRow();
        }
    }

    bool isNull(int column) const;
    std::string text(int column) const;
    std::int64_t integer(int column) const;
    // The column of that name in the current result, without regard to letter case; -1 if none.
    int columnIndex(std::string_view name) const;

private:
    void noteBind(int rc);

    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
    int m_bindError = 0;
};

} // namespace brisklet::albumdb
