/*
 * Exports one module object through a C entry point; it holds a single message service and opens
 * the add-image dialog in a GUI application made on demand.
 */
#include "ui/AddImageDialog.h"
#include "ui/CloseWhenShown.h"
#include "ui/GuiApplication.h"
#include "ui/WidgetMessageService.h"
#include "ui/WidgetsModule.h"

#include <QtGlobal>
#include <cstdlib>

namespace brisklet::ui {
namespace {

class Widgets final : public WidgetsModule {
public:
    MessageService& messages() override { return m_messages; }

    int showAddImageDialog(AppState& state) override {
        ensureGuiApplication();
        AddImageDialog dialog(state, m_messages);
        // For start-up measurements (bench/): the dialog closes once on screen, storing nothing.
        if (std::getenv("BRISKLET_CLOSE_DIALOG_WHEN_SHOWN") != nullptr)
            closeWhenShown(dialog);
        // exec blocks until the dialog closes; the result is 0 whatever the user chose.
        dialog.exec();
        return 0;
    }

    void shutDown() override { closeGuiApplication(); }

private:
    WidgetMessageService m_messages;
};

} // namespace
} // namespace brisklet::ui

extern "C" Q_DECL_EXPORT brisklet::WidgetsModule* brisklet_widgets_module() {
    // A function-local static: every call returns the same module, made on the first call.
    static brisklet::ui::Widgets module;
    return &module;
}
