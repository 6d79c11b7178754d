#include "GuiApplication.h"

#include <QApplication>

namespace brisklet::ui {

void ensureGuiApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "brisklet";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brisklet"));
}

} // namespace brisklet::ui
