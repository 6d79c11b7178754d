#include "QtDesktop.h"

#include "ui/AddImageDialog.h"
#include "ui/CloseWhenShown.h"
#include "ui/GuiApplication.h"
#include "ui/WidgetMessageService.h"

#include <cstdlib>
#include <iostream>

namespace brisklet {
namespace {

int notYetAvailable(const char* what) {
    std::cerr << "Brisklet: " << what << " is not available in this version yet." << std::endl;
    return 1;
}

} // namespace

QtDesktop::QtDesktop() {
    if (ui::hasDisplay())
        m_messages = std::make_unique<ui::WidgetMessageService>();
    else
        m_messages = std::make_unique<ConsoleMessageService>();
}

QtDesktop::~QtDesktop() {
    ui::closeGuiApplication();
}

MessageService& QtDesktop::messages() {
    return *m_messages;
}

std::string QtDesktop::defaultWebSiteUrl() {
    return builtInSiteUrl(m_settings.sitePort()).toStdString();
}

void QtDesktop::saveWebSiteUrl(const std::string& url) {
    m_settings.setWebSiteUrl(QString::fromStdString(url));
}

int QtDesktop::showMainWindow(AppState&, WindowModality) {
    return notYetAvailable("the main window");
}

int QtDesktop::showAddImageDialog(AppState& state) {
    if (!ui::hasDisplay()) {
        std::cerr << "Brisklet: cannot show the \"Add Image to Album\" dialog: no display is "
                     "available."
                  << std::endl;
        return 1;
    }
    ui::ensureGuiApplication();
    ui::AddImageDialog dialog(state, messages());
    // For start-up measurements (bench/): the dialog closes once on screen, storing nothing.
    if (std::getenv("BRISKLET_CLOSE_DIALOG_WHEN_SHOWN") != nullptr)
        ui::closeWhenShown(dialog);
    dialog.exec();
    return 0;
}

} // namespace brisklet
