#pragma once

#include "common/Messages.h"
#include "platform/UserSettings.h"
#include "startup/Desktop.h"

#include <memory>

namespace brisklet {

// The desktop of a real run: message boxes when there is a display, standard error when
// there is none; settings through QSettings; the windows.
class QtDesktop final : public Desktop {
public:
    QtDesktop();
    ~QtDesktop() override;

    MessageService& messages() override;
    std::string defaultWebSiteUrl() override;
    void saveWebSiteUrl(const std::string& url) override;
    int showMainWindow(AppState& state, WindowModality modality) override;
    int showAddImageDialog(AppState& state) override;

private:
    UserSettings m_settings;
    std::unique_ptr<MessageService> m_messages;
};

} // namespace brisklet
