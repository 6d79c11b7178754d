#include "Properties.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace brisklet::fuzz {
namespace {

bool allKnownFaultsChecked() {
    static const bool all = [] {
        const char* value = std::getenv("BRISKLET_FUZZ_KNOWN_FAULTS");
        return value != nullptr && std::string_view(value) == "1";
    }();
    return all;
}

} // namespace

void require(bool holds, std::string_view property) {
    if (holds)
        return;
    std::fprintf(stderr, "==brisklet-fuzz== property broken: %.*s\n",
                 static_cast<int>(property.size()), property.data());
    std::abort();
}

bool isChecked(KnownFault fault) {
    return checkedByDefault(fault) || allKnownFaultsChecked();
}

void require(bool holds, std::string_view property, KnownFault brokenBy) {
    if (isChecked(brokenBy))
        require(holds, property);
}

} // namespace brisklet::fuzz
