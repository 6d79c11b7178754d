/*
 * Validates an address before the host passes it on.
 */
#include "AddressRules.h"

#include "common/AddressScheme.h"
#include "common/Text.h"

namespace brisklet::host {

Status checkAddress(std::string_view address) {
    // Length is checked first, so an oversized address is refused before it is scanned character
    // by character.
    if (address.size() >= kMaxAddressSize)
        return Error{0, "the address is too long"};
    if (hasControlCharacter(address))
        return Error{0, "the address holds a line break or another control character"};
    if (!hasWebOrFileScheme(address))
        return Error{0, std::string(kWebOrFileAddressesTaken)};
    return success();
}

} // namespace brisklet::host
