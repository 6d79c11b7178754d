#include "Expiry.h"

namespace brisklet::albumdb {

std::string_view expiredCondition() {
    // The engine reads the clock once per step, so one statement judges all its rows alike.
    return "(Expiry_Date IS NOT NULL AND Expiry_Date < datetime('now', 'localtime'))";
}

} // namespace brisklet::albumdb
