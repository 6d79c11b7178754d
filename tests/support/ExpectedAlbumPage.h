#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brisklet::test {

struct ExpectedPicture {
    std::string src; // as it must stand in the page
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::string kilobytes; // as the size line must show them
};

// The album page the documented pieces give for these pictures, four to a row.
std::string expectedAlbumPage(const std::vector<ExpectedPicture>& pictures,
                              const std::string& programFolder);

} // namespace brisklet::test
