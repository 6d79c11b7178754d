/*
 * Prints the broken property's name to standard error, then aborts so the fuzzer records the input
 * as a crash.
 */
#include "Properties.h"

#include <cstdio>
#include <cstdlib>

namespace brisklet::fuzz {

void require(bool holds, std::string_view property) {
    if (holds)
        return;
    std::fprintf(stderr, "==brisklet-fuzz== property broken: %.*s\n",
                 static_cast<int>(property.size()), property.data());
    std::abort();
}

} // namespace brisklet::fuzz
