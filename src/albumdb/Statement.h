#pragma once

#include "common/Result.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

    // Makes the statement ready to run again and binds the values to its parameters in order,
    // from the first: text, whole numbers, moments and days (as StoredDate.h stores them),
    // std::nullopt for Null, an optional as its value or Null, a variant as the value it holds,
    // a vector as its values one after another. A failed bind is reported by the next step().
    template <typename... Values> Statement& bindAll(const Values&... values) {
        reset();
        [[maybe_unused]] int index = 0; // unused when there are no values
        (bindNext(index, values), ...);
        return *this;
    }

    // True when a row is ready to read, false when the statement has finished.
    Result<bool> step();
    // Steps to the end, for statements that return no rows.
    Status run();
    // Steps once: the first column of the row as a whole number; nothing when it is Null or
    // there is no row.
    Result<std::optional<std::int64_t>> singleInteger();
    // Makes the statement ready to run again, its values still bound.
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
    // The moment a column holds; nothing when it is Null or holds no moment.
    std::optional<std::chrono::local_seconds> moment(int column) const;
    // The column of that name in the current result, without regard to letter case; -1 if none.
    int columnIndex(std::string_view name) const;

private:
    void bindNext(int& index, std::string_view text);
    void bindNext(int& index, std::int64_t number);
    void bindNext(int& index, std::nullopt_t);
    void bindNext(int& index, std::chrono::local_seconds moment);
    void bindNext(int& index, std::chrono::year_month_day day);
    template <typename T> void bindNext(int& index, const std::optional<T>& value) {
        if (value)
            bindNext(index, *value);
        else
            bindNext(index, std::nullopt);
    }
    template <typename... Ts> void bindNext(int& index, const std::variant<Ts...>& value) {
        std::visit([&](const auto& held) { bindNext(index, held); }, value);
    }
    template <typename T> void bindNext(int& index, const std::vector<T>& values) {
        for (const T& value : values)
            bindNext(index, value);
    }
    void noteBind(int rc);

    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
    int m_bindError = 0;
};

} // namespace brisklet::albumdb
