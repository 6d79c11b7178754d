#pragma once

#include <string_view>

namespace brisklet::fuzz {

// Stops the run with the property's name when it does not hold, so libFuzzer keeps the input.
void require(bool holds, std::string_view property);

// Properties that today's code is known to break. Each is checked only when its flag below is
// on, or for every one of them when BRISKLET_FUZZ_KNOWN_FAULTS=1 is in the environment (to see
// whether a mend has landed). The inputs that show each fault are kept in fuzz/corpus.
enum class KnownFault {
    // The host passes an address with blanks at its end; the program trims them off.
    HostAddressEndsInBlanks,
    // A download name starts with "." (a hidden file).
    DownloadNameHidden,
    // A download name holds a control character.
    DownloadNameControlCharacter,
};

constexpr bool checkedByDefault(KnownFault fault) {
    switch (fault) {
    case KnownFault::HostAddressEndsInBlanks:
        return false;
    case KnownFault::DownloadNameHidden:
        return false;
    case KnownFault::DownloadNameControlCharacter:
        return false;
    }
    return true;
}

bool isChecked(KnownFault fault);

// require() for a property that one known fault breaks.
void require(bool holds, std::string_view property, KnownFault brokenBy);

} // namespace brisklet::fuzz
