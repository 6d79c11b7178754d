#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace brisklet::albumdb {

// Dates as the album database keeps them: a moment in local time, to the second, as
// "yyyy-MM-dd HH:mm:ss", which sorts as the moments do; a day as "yyyy-MM-dd". Only the store
// reads and writes that text; it takes and gives std::chrono types.

// The present moment of this machine's clock, in local time.
std::chrono::local_seconds currentLocalTime();

std::string storedText(std::chrono::local_seconds moment);
std::string storedText(std::chrono::year_month_day day);

// The moment a stored text names; nothing when it names none.
std::optional<std::chrono::local_seconds> storedMoment(std::string_view text);

} // namespace brisklet::albumdb
