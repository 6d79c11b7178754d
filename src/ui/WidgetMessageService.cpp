/*
 * Shows a Message as a modal Qt message box over the active window and turns the pressed button
 * into a MessageAnswer.
 */
#include "WidgetMessageService.h"

#include "GuiApplication.h"

#include <QApplication>
#include <QMessageBox>

namespace brisklet::ui {
namespace {

// None, and any value outside the enum, falls through to NoIcon.
QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageAnswer WidgetMessageService::show(const Message& message) {
    ensureGuiApplication();
    const bool question = message.buttons == MessageButtons::YesNo;
    QMessageBox box(iconOf(message.icon), QString::fromStdString(message.title),
                    QString::fromStdString(message.text),
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    QApplication::activeWindow());
    // Plain text, so any markup in the message is shown as typed rather than rendered.
    box.setTextFormat(Qt::PlainText);
    const int pressed = box.exec();
    // Only YesNo messages report a choice. Every other button set answers Ok, however the box was
    // closed.
    if (!question)
        return MessageAnswer::Ok;
    // Anything but Yes counts as No.
    return pressed == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace brisklet::ui
