#pragma once

#include <string_view>

namespace brisklet::albumdb {

// The statements that lay out a fresh album database (resources/album-schema.sql).
std::string_view albumSchemaSql();

} // namespace brisklet::albumdb
