#pragma once

#include "common/Messages.h"

namespace brisklet::ui {

// The messages of a window's commands: shown while the window is open, dropped once it has
// closed, so that a command still unwinding then shows nothing. Questions get the default
// answer.
class MessagesWhileOpen final : public MessageService {
public:
    explicit MessagesWhileOpen(MessageService& messages) : m_messages(messages) {}

    void windowClosed() { m_open = false; }

    MessageAnswer show(const Message& message) override {
        if (m_open)
            return m_messages.show(message);
        return message.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    }

private:
    MessageService& m_messages;
    bool m_open = true;
};

} // namespace brisklet::ui
