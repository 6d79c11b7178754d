#include "InputBox.h"

#include <QInputDialog>
#include <utility>

namespace brisklet::ui {
namespace {

InputBox::Responder& responder() {
    static InputBox::Responder current;
    return current;
}

} // namespace

std::optional<QString> InputBox::ask(QWidget* parent, const QString& title, const QString& prompt) {
    if (responder())
        return responder()(title, prompt);
    bool accepted = false;
    QString text =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

void InputBox::setResponder(Responder newResponder) {
    responder() = std::move(newResponder);
}

} // namespace brisklet::ui
