#pragma once

namespace brisklet {

struct AppState;
class MessageService;

// The main window lives in a module of its own, loaded from the program folder only when it
// opens: the web engine it links would slow every other start.
inline constexpr const char* kMainWindowModuleFile = "brisklet-mainwindow.so";
inline constexpr const char* kMainWindowModuleEntry = "brisklet_main_window";
// Runs the main window until it closes; answers the exit status of the run.
using MainWindowModuleEntry = int (*)(AppState& state, MessageService& messages);

} // namespace brisklet
