#include "ui/WidgetMessageService.h"
#include "ui/WidgetsModule.h"

#include <QtGlobal>
#include <iostream>

namespace brisklet::ui {
namespace {

class Widgets final : public WidgetsModule {
public:
    MessageService& messages() override { return m_messages; }

    int showAddImageDialog(AppState&) override {
        std::cerr << "Brisklet: the \"Add Image to Album\" dialog is not available in this "
                     "version yet."
                  << std::endl;
        return 1;
    }

private:
    WidgetMessageService m_messages;
};

} // namespace
} // namespace brisklet::ui

extern "C" Q_DECL_EXPORT brisklet::WidgetsModule* brisklet_widgets_module() {
    static brisklet::ui::Widgets module;
    return &module;
}
