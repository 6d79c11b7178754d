// The least a Qt Widgets program can do to show a dialog: the yardstick for the start-up
// of the "FA" mode. Closes itself once shown, exactly as the measured run does.
#include "ui/CloseWhenShown.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Minimal dialog"));
    dialog.setFixedSize(399, 324);
    auto* button = new QPushButton(QStringLiteral("OK"), &dialog);
    button->move(296, 32);
    brisklet::ui::closeWhenShown(dialog);
    dialog.exec();
    return 0;
}
