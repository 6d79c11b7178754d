/*
 * Picks every other picture address of a snapshot, starting with the first.
 */
#include "DocumentSnapshot.h"

namespace brisklet {

std::vector<std::string> everySecondPicture(const DocumentSnapshot& document) {
    std::vector<std::string> addresses;
    // Five pictures give positions 0, 2 and 4, so (5 + 1) / 2 = 3 slots.
    addresses.reserve((document.images.size() + 1) / 2);
    for (std::size_t position = 0; position < document.images.size(); position += 2)
        addresses.push_back(document.images[position].src);
    return addresses;
}

} // namespace brisklet
