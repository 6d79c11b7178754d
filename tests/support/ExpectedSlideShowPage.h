#pragma once

#include <string>
#include <vector>

namespace brisklet::test {

// The stored player, read from resources/ apart from the copy the writer embeds.
std::string playerFragmentAsStored();

// The slide-show page the documented pieces give for these addresses and this program folder,
// each standing in the page as given.
std::string expectedSlideShowPage(const std::vector<std::string>& addresses,
                                  const std::string& programFolder);

} // namespace brisklet::test
