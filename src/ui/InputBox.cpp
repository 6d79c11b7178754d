/*
 * Asks for one line of text through a Qt text dialog. When a responder has been installed, every
 * call goes to that function instead and no dialog opens. The responder lives in one static slot
 * shared by all calls.
 */
#include "InputBox.h"

#include <QInputDialog>
#include <utility>

namespace brisklet::ui {
namespace {

// The slot is a function-local static, built on first use, so it exists before any ask() or
// setResponder() call.
InputBox::Responder& responder() {
    static InputBox::Responder current;
    return current;
}

} // namespace

std::optional<QString> InputBox::ask(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& text) {
    // The responder gets only the title and prompt; the parent and the starting text are not
    // passed on.
    if (responder())
        return responder()(title, prompt);
    bool accepted = false;
    QString typed =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, text, &accepted);
    if (!accepted)
        return std::nullopt;
    return typed;
}

void InputBox::setResponder(Responder newResponder) {
    responder() = std::move(newResponder);
}

} // namespace brisklet::ui
