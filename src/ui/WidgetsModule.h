#pragma once

namespace brisklet {

struct AppState;
class MessageService;

// What the widgets module, loaded on demand, offers the executable: message boxes and the
// dialogs. Keeping Qt Widgets out of the executable keeps the context-menu modes fast.
class WidgetsModule {
public:
    virtual ~WidgetsModule() = default;
    virtual MessageService& messages() = 0;
    virtual int showAddImageDialog(AppState& state) = 0;
    // Ends the widget application, if one was made, while Qt is still whole.
    virtual void shutDown() = 0;
};

// The module's one exported entry, resolved by name.
inline constexpr const char* kWidgetsModuleEntry = "brisklet_widgets_module";
using WidgetsModuleEntry = WidgetsModule* (*)();

} // namespace brisklet
