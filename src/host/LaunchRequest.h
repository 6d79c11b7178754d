#pragma once

#include "common/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace brisklet::host {

// What Brisklet is to be started with.
struct LaunchRequest {
    // The one command-line argument Brisklet takes: the address trimmed of blanks, one blank
    // and the mode.
    std::string argument;
    // In the page view, the page as the browser extension read it: the snapshot's JSON text,
    // exactly as the message held it.
    std::optional<std::string> pageSnapshot;
};

// From a message {"address": "...", "mode": "AI" | "FA" | "IV"}, with a member "snapshot" in
// the "IV" mode when the extension could read the page (PageSnapshotCheck.h). Only http, https
// and file addresses without control characters are accepted (AddressRules.h); members of
// other names are passed over, and so are an address or a mode that is not text.
Result<LaunchRequest> readLaunchRequest(std::string_view message);

} // namespace brisklet::host
