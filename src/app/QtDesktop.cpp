/*
 * Serves a real run's windows, messages, settings and notifications, loading Qt code from shared
 * modules in the program folder at first need. widgets() tries the widgets module once and keeps
 * the outcome, failure included. messages() therefore falls back to the console when there is no
 * display or the module is missing. The main window and picture modules are looked up again on
 * each call. The destructor shuts the widgets module down only if it loaded.
 */
#include "QtDesktop.h"

#include "common/Application.h"
#include "common/Result.h"
#include "pictures/PicturesModule.h"
#include "platform/Display.h"
#include "platform/dbus/DesktopNotification.h"
#include "ui/WidgetsModule.h"
#include "ui/mainwindow/MainWindowModule.h"

#include <QLibrary>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace brisklet {
namespace {

// Looked up in the program folder by path, not on the library search path.
constexpr const char* kWidgetsModuleFile = "brisklet-widgets.so";

// The named entry of a module in the program folder; on failure, the loader's reason.
template <typename Entry>
Result<Entry> moduleEntry(const std::filesystem::path& file, const char* name) {
    // The loader would go on to try "lib" + the name and report that one as missing.
    if (std::error_code error; !std::filesystem::exists(file, error) && !error)
        return Error{0, file.string() + ": no such file"};
    // QLibrary's destructor does not unload the library, so the resolved entry stays callable
    // after this returns.
    QLibrary library(QString::fromStdString(file.string()));
    // A null symbol fails the test and falls through to the loader's error text.
    if (const auto entry = reinterpret_cast<Entry>(library.resolve(name)))
        return entry;
    // Loader errors carry no number, hence code 0.
    return Error{0, library.errorString().toStdString()};
}

int sayNoDisplay(const char* what) {
    std::cerr << "Brisklet: cannot show " << what << ": no display is available." << std::endl;
    return 1;
}

} // namespace

QtDesktop::QtDesktop(std::filesystem::path programFolder)
    : m_programFolder(std::move(programFolder)) {}

QtDesktop::~QtDesktop() {
    // m_widgets is null when loading failed or was never tried, so there is nothing to shut down.
    if (m_widgets != nullptr)
        m_widgets->shutDown();
}

WidgetsModule* QtDesktop::widgets() {
    // Later calls return the first attempt's result without retrying or repeating its error line.
    if (m_widgetsTried)
        return m_widgets;
    m_widgetsTried = true;
    auto entry =
        moduleEntry<WidgetsModuleEntry>(m_programFolder / kWidgetsModuleFile, kWidgetsModuleEntry);
    if (!entry) {
        std::cerr << "Brisklet: cannot load the windows: " << entry.error().description
                  << std::endl;
        return nullptr;
    }
    m_widgets = (*entry)();
    return m_widgets;
}

MessageService& QtDesktop::messages() {
    // Without a display the widgets module is never loaded.
    if (hasDisplay()) {
        if (WidgetsModule* module = widgets())
            return module->messages();
    }
    return m_console;
}

std::string QtDesktop::defaultWebSiteUrl() {
    // The built-in site's address on the port the settings give.
    return builtInSiteUrl(m_settings.sitePort()).toStdString();
}

void QtDesktop::saveWebSiteUrl(const std::string& url) {
    m_settings.setWebSiteUrl(QString::fromStdString(url));
}

int QtDesktop::showMainWindow(AppState& state) {
    if (!hasDisplay())
        return sayNoDisplay("the main window");
    const auto file = m_programFolder / kMainWindowModuleFile;
    auto entry = moduleEntry<MainWindowModuleEntry>(file, kMainWindowModuleEntry);
    if (!entry) {
        // messages() may itself load the widgets module; if that fails, this text goes to standard
        // error.
        messages().show({"The main window cannot open: " + entry.error().description +
                             "\nReinstall Brisklet to restore " + file.string() + ".",
                         std::string(kApplicationTitle), MessageIcon::Critical});
        return 1;
    }
    // The main window module's own result becomes the exit status.
    return (*entry)(state, messages());
}

void QtDesktop::notify(const std::string& summary, const std::string& body) {
    dbus::showDesktopNotification(QString::fromStdString(summary), QString::fromStdString(body));
}

int QtDesktop::showAddImageDialog(AppState& state) {
    if (!hasDisplay())
        return sayNoDisplay("the \"Add Image to Album\" dialog");
    WidgetsModule* module = widgets();
    // Gives 1 when the module did not load, with its reason already on standard error.
    return module != nullptr ? module->showAddImageDialog(state) : 1;
}

} // namespace brisklet

namespace brisklet {

int QtDesktop::runPictures(const PicturesRequest& request) {
    // `--pictures` needs no display, so its errors go only to standard error.
    const auto file = m_programFolder / kPicturesModuleFile;
    auto entry = moduleEntry<PicturesModuleEntry>(file, kPicturesModuleEntry);
    if (!entry) {
        std::cerr << "Brisklet: cannot read pages: " << entry.error().description
                  << "\nReinstall Brisklet to restore " << file.string() << "." << std::endl;
        return 1;
    }
    return (*entry)(request);
}

} // namespace brisklet
