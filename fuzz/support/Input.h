#pragma once

#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace brisklet::fuzz {

// Strings one after another, each ended by a backslash and any other character ("\\" stands
// for one backslash), as FuzzedDataProvider reads them; at most maxCount of them.
inline std::vector<std::string> consumeStrings(FuzzedDataProvider& input, std::size_t maxCount,
                                               std::size_t maxLength = 512) {
    std::vector<std::string> strings;
    while (strings.size() < maxCount && input.remaining_bytes() > 0)
        strings.push_back(input.ConsumeRandomLengthString(maxLength));
    return strings;
}

} // namespace brisklet::fuzz
