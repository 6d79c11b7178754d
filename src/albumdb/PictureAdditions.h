#pragma once

#include "Database.h"
#include "PictureList.h"
#include "common/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brisklet::albumdb {

// What adding a batch of pictures to a list did.
struct AdditionOutcome {
    std::int64_t added = 0;
    std::int64_t alreadyThere = 0; // the list held the address already (or the batch twice)

    bool operator==(const AdditionOutcome&) const = default;
};

// Adds pictures by address, in the order given, to the end of an album (as picture entries
// saved now) or of the slide-show list, all in one transaction: when any part fails nothing
// stays and the error is the engine's. An address the list holds already is passed over; one
// that holds a control character (hasControlCharacter()) adds nothing and says which it is.
Result<AdditionOutcome> addPictures(const Database& db, PictureList to,
                                    const std::vector<std::string>& addresses);

} // namespace brisklet::albumdb
