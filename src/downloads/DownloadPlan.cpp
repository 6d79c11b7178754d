/*
 * Gives each address a file name that clashes neither with files already in the folder nor with
 * names picked earlier in the same run.
 */
#include "DownloadPlan.h"

#include "DownloadNames.h"

#include <unordered_set>

namespace brisklet {

std::vector<PlannedDownload>
planDownloads(const std::vector<std::string>& addresses,
              const std::function<bool(const std::string& fileName)>& existsInFolder) {
    std::vector<PlannedDownload> plan;
    std::unordered_set<std::string> given;
    for (const std::string& address : addresses) {
        int number = 0;
        std::string name = downloadFileName(address);
        // Numbering restarts at 0 for each address, so two "a.png" addresses get "a.png" and "a
        // (1).png".
        while (given.contains(name) || existsInFolder(name))
            name = downloadFileName(address, ++number);
        given.insert(name);
        plan.push_back({address, name, number});
    }
    return plan;
}

} // namespace brisklet
