#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brisklet {

// A size in bytes as kilobytes (bytes / 1024) rounded to hundredths, a value exactly halfway
// going to the even hundredth. Held as a whole number of hundredths, so nothing drifts.
std::int64_t kilobyteHundredths(std::int64_t bytes);

// The kilobytes in their shortest form: "2", "1.5", "0.98"; "unknown" when the size is not
// known (or not a size).
std::string formatKilobytes(std::optional<std::int64_t> bytes);

} // namespace brisklet
