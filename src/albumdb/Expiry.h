#pragma once

#include <string_view>

namespace brisklet::albumdb {

// The one rule for an expired entry, as an SQL condition over the columns of FvPages: its
// expiry date lies before the present moment. Dates are stored as local "yyyy-MM-dd HH:mm:ss"
// text, which sorts as the moments do; an entry without one never expires. Album galleries
// leave expired entries out and the album manager greys them, both through this condition.
std::string_view expiredCondition();

} // namespace brisklet::albumdb
