#pragma once

#include "common/Messages.h"

#include <string>

namespace brisklet {

struct AppState;

// What start-up needs from the desktop: messages, the per-user setting and the windows.
// Each call returns the exit status of the run it ends (0 when it did its job).
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual MessageService& messages() = 0;
    // The built-in gallery site's address, known without starting the site.
    virtual std::string defaultWebSiteUrl() = 0;
    virtual void saveWebSiteUrl(const std::string& url) = 0;
    virtual int showMainWindow(AppState& state) = 0;
    virtual int showAddImageDialog(AppState& state) = 0;
    // A short confirmation on the desktop, which the run never waits for; nothing where the
    // desktop has no notifications.
    virtual void notify(const std::string& summary, const std::string& body) = 0;
};

} // namespace brisklet
