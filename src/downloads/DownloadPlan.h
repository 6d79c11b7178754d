#pragma once

#include <functional>
#include <string>
#include <vector>

namespace brisklet {

// One picture to fetch and the name it is meant to get in the target folder.
struct PlannedDownload {
    std::string address;
    std::string fileName;
    int number = 0; // the numbered-name step of fileName; a later clash continues from here
};

// Names each address after its file name, numbered past the names the folder already has
// and the names given earlier in the same run, so that nothing is overwritten.
std::vector<PlannedDownload>
planDownloads(const std::vector<std::string>& addresses,
              const std::function<bool(const std::string& fileName)>& existsInFolder);

} // namespace brisklet
