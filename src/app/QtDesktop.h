#pragma once

#include "common/Messages.h"
#include "platform/UserSettings.h"
#include "startup/Desktop.h"

#include <filesystem>

namespace brisklet {

class WidgetsModule;
struct PicturesRequest;

// The desktop of a real run: message boxes when there is a display, standard error when
// there is none; settings through QSettings; the windows. Qt Widgets come from a module in the
// program folder, loaded only when a window or message box is about to show.
class QtDesktop final : public Desktop {
public:
    explicit QtDesktop(std::filesystem::path programFolder);
    ~QtDesktop() override;

    MessageService& messages() override;
    std::string defaultWebSiteUrl() override;
    void saveWebSiteUrl(const std::string& url) override;
    int showMainWindow(AppState& state) override;
    int showAddImageDialog(AppState& state) override;
    void notify(const std::string& summary, const std::string& body) override;
    // `--pictures`, from its module.
    int runPictures(const PicturesRequest& request);

private:
    // The widgets module, or nothing (with a line on standard error) when it cannot load.
    WidgetsModule* widgets();

    std::filesystem::path m_programFolder;
    UserSettings m_settings;
    ConsoleMessageService m_console;
    WidgetsModule* m_widgets = nullptr;
    bool m_widgetsTried = false;
};

} // namespace brisklet
