#pragma once

#include "common/Messages.h"

#include <string>
#include <vector>

namespace brisklet {

enum class DownloadState { Saved, Failed, Cancelled };

// What became of one picture.
struct DownloadResult {
    std::string address;
    DownloadState state = DownloadState::Failed;
    std::string fileName; // the name it was saved under
    std::string error;    // why it failed
};

// The message that closes a download: how many pictures were saved ("No Images are found."
// when there were none to fetch), then how many failed and which, then how many the user
// cancelled. Titled with the window's caption.
Message downloadFinishedMessage(const std::vector<DownloadResult>& results,
                                const std::string& caption);

// Shown when the page never finished loading within the wait: nothing was downloaded.
Message pageNotLoadedMessage(const std::string& caption);

// Shown when the page's document could not be read: nothing was downloaded.
Message pageNotReadMessage(const std::string& reason, const std::string& caption);

} // namespace brisklet
