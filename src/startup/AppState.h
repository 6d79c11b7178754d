#pragma once

#include "BrowserTarget.h"
#include "albumdb/Database.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace brisklet {

// The state every window of a run shares. Start-up owns it; names follow the original
// module variables.
struct AppState {
    std::filesystem::path programFolder;          // holds the executable, the database, "Images"
    std::optional<albumdb::Database> gConnection; // the one connection of the run
    std::string gGeneratedHtml;                   // the last page a writer generated
    std::string gWebSiteUrl;                      // base address of the gallery site
    std::int16_t gSelectedCategoryId = 0;         // album picked in the select dialog
    std::string gSelectedCategoryName;
    // The browser page being worked on; none when no open page shows the address.
    std::optional<BrowserTarget> gBrowserWindow;
    std::string gPageUrl;             // address from the command line
    std::string gPreviewMode;         // "LinkImagePreview" or "QuillfenMgr" when set
    bool gSlideShowRequested = false; // next slide show from the preview pane
    std::string gAdvertisementUrl;
    std::string gFileTitle;        // title of the album entry being added
    std::string gEntryDescription; // description of that entry
};

} // namespace brisklet
