#include "QtDesktop.h"

#include "platform/Display.h"
#include "ui/WidgetsModule.h"
#include "ui/mainwindow/MainWindowModule.h"

#include <QLibrary>
#include <iostream>

namespace brisklet {
namespace {

constexpr const char* kWidgetsModuleFile = "brisklet-widgets.so";

} // namespace

QtDesktop::QtDesktop(std::filesystem::path programFolder)
    : m_programFolder(std::move(programFolder)) {}

QtDesktop::~QtDesktop() {
    if (m_widgets != nullptr)
        m_widgets->shutDown();
}

WidgetsModule* QtDesktop::widgets() {
    if (m_widgetsTried)
        return m_widgets;
    m_widgetsTried = true;
    QLibrary library(QString::fromStdString((m_programFolder / kWidgetsModuleFile).string()));
    const auto entry = reinterpret_cast<WidgetsModuleEntry>(library.resolve(kWidgetsModuleEntry));
    if (entry == nullptr) {
        std::cerr << "Brisklet: cannot load the windows: " << library.errorString().toStdString()
                  << std::endl;
        return nullptr;
    }
    m_widgets = entry();
    return m_widgets;
}

MessageService& QtDesktop::messages() {
    if (hasDisplay()) {
        if (WidgetsModule* module = widgets())
            return module->messages();
    }
    return m_console;
}

std::string QtDesktop::defaultWebSiteUrl() {
    return builtInSiteUrl(m_settings.sitePort()).toStdString();
}

void QtDesktop::saveWebSiteUrl(const std::string& url) {
    m_settings.setWebSiteUrl(QString::fromStdString(url));
}

int QtDesktop::showMainWindow(AppState& state, WindowModality modality) {
    if (!hasDisplay()) {
        std::cerr << "Brisklet: the main window needs a display; none was found." << std::endl;
        return 1;
    }
    const auto file = m_programFolder / kMainWindowModuleFile;
    QLibrary library(QString::fromStdString(file.string()));
    const auto entry =
        reinterpret_cast<MainWindowModuleEntry>(library.resolve(kMainWindowModuleEntry));
    if (entry == nullptr) {
        messages().show({"The main window cannot open: " + library.errorString().toStdString() +
                             "\nReinstall Brisklet to restore " + file.string() + ".",
                         "Brisklet", MessageIcon::Critical});
        return 1;
    }
    return entry(state, messages(), modality);
}

int QtDesktop::showAddImageDialog(AppState& state) {
    if (!hasDisplay()) {
        std::cerr << "Brisklet: cannot show the \"Add Image to Album\" dialog: no display is "
                     "available."
                  << std::endl;
        return 1;
    }
    WidgetsModule* module = widgets();
    return module != nullptr ? module->showAddImageDialog(state) : 1;
}

} // namespace brisklet
