#include "AddressScheme.h"

#include <algorithm>
#include <array>

namespace brisklet {
namespace {

constexpr std::array<std::string_view, 3> kSchemes = {"http://", "https://", "file://"};

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // Only the address side is lowered, since the prefixes are already lowercase; letters outside
    // A to Z pass unchanged.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return text.size() >= prefix.size() &&
           std::ranges::equal(text.substr(0, prefix.size()), prefix,
                              [&](char a, char b) { return lower(a) == b; });
}

} // namespace

bool hasWebOrFileScheme(std::string_view address) {
    return std::ranges::any_of(kSchemes, [&](std::string_view scheme) {
        return startsWithIgnoringCase(address, scheme) && address.size() > scheme.size();
    });
}

} // namespace brisklet
