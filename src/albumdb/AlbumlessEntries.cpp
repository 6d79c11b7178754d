/*
 * Supplies the SQL condition for FvPages rows whose Category_ID matches no FvCategory ID; the
 * parentheses keep it whole under AND or NOT.
 */
#include "AlbumlessEntries.h"

namespace brisklet::albumdb {

std::string_view albumlessCondition() {
    return "(Category_ID NOT IN (SELECT ID FROM FvCategory))";
}

} // namespace brisklet::albumdb
