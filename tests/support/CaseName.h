#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace brisklet::test {

// The name a parameterised case is listed under: its row number, then the letters and digits
// of a text that says what it checks, other characters folded into "_". Readable, unique and
// the same from build to build.
inline std::string caseName(std::size_t row, std::string_view text) {
    std::string name = "Row" + std::to_string(row);
    bool gap = true;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap)
                name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

} // namespace brisklet::test
