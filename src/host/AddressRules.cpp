#include "AddressRules.h"

#include "common/Text.h"

#include <algorithm>
#include <array>

namespace brisklet::host {
namespace {

constexpr std::array<std::string_view, 3> kSchemes = {"http://", "https://", "file://"};

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return text.size() >= prefix.size() &&
           std::ranges::equal(text.substr(0, prefix.size()), prefix,
                              [&](char a, char b) { return lower(a) == b; });
}

} // namespace

Status checkAddress(std::string_view address) {
    if (address.size() >= kMaxAddressSize)
        return Error{0, "the address is too long"};
    if (hasControlCharacter(address))
        return Error{0, "the address holds a line break or another control character"};
    if (std::ranges::none_of(kSchemes, [&](auto scheme) {
            return startsWithIgnoringCase(address, scheme) && address.size() > scheme.size();
        }))
        return Error{0, "only http, https and file addresses are accepted"};
    return success();
}

} // namespace brisklet::host
