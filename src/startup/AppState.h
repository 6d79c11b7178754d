#pragma once

#include "albumdb/Database.h"
#include "pages/BrowserTarget.h"

#include <filesystem>
#include <optional>
#include <string>

namespace brisklet {

// The state every window of a run shares. Start-up owns it.
struct AppState {
    std::filesystem::path programFolder;       // holds the executable, "ps.css", "Images"
    std::optional<albumdb::Database> database; // the one connection of the run
    // "Show image log.txt", beside the album database: in the program folder when the user can
    // write it, else in the user's data folder.
    std::filesystem::path albumLog;
    std::string webSiteUrl; // base address of the gallery site
    // Page view: the browser page found showing pageUrl before the window opens; none when no
    // open page shows the address.
    std::optional<BrowserTarget> browserPage;
    std::string pageUrl; // address from the command line
    // Page view: the page as the browser extension read it (its snapshot, JSON text); none
    // when the page is to be found in the browser's remote-debugging endpoint.
    std::optional<std::string> pageSnapshot;
    std::string previewMode; // "LinkImagePreview" when the window opens on pageUrl's album
};

} // namespace brisklet
