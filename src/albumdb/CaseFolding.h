#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace brisklet::albumdb {

// Full Unicode case folding of UTF-8 text: "ÉTÉ" folds as "été", "STRASSE" and "straße" both as
// "strasse". Ill-formed bytes pass through unchanged.
std::string foldCase(std::string_view utf8);

// Gives the connection the SQL function casefold(text), through which the statements compare and
// order album names without regard to letter case in every script. The function lives in the
// program, not in the file, so the stock sqlite3 tool still reads and writes every database.
int addCaseFolding(sqlite3* db);

} // namespace brisklet::albumdb
