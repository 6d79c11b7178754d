/*
 * Folds UTF-8 text with ICU's default full case folding and registers it on a connection as the
 * one-argument SQL function casefold. The SQL function returns Null for Null and otherwise folds
 * the argument's text.
 */
#include "CaseFolding.h"

#include <sqlite3.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringoptions.h>

namespace brisklet::albumdb {
namespace {

void caseFoldFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text pointer is taken before the byte count, so the size counts the UTF-8 form; a null
    // pointer is read as empty.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const auto size = static_cast<std::size_t>(sqlite3_value_bytes(arguments[0]));
    const std::string folded = foldCase(std::string_view(text == nullptr ? "" : text, size));
    // SQLITE_TRANSIENT makes SQLite copy the result, because folded is destroyed on return.
    sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace

std::string foldCase(std::string_view utf8) {
    std::string folded;
    // The sink reserves the input's length, since folded text is usually about as long.
    icu::StringByteSink<std::string> sink(&folded, static_cast<int32_t>(utf8.size()));
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, icu::StringPiece(utf8.data(), utf8.size()), sink,
                           nullptr, status);
    // On an ICU failure the input is returned unchanged.
    return U_SUCCESS(status) ? folded : std::string(utf8);
}

int addCaseFolding(sqlite3* db) {
    // Declared deterministic, so SQLite may treat equal inputs as giving equal results.
    return sqlite3_create_function_v2(db, "casefold", 1,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, caseFoldFunction, nullptr, nullptr, nullptr);
}

} // namespace brisklet::albumdb
