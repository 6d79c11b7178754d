#pragma once

#include "common/Messages.h"

namespace brisklet::ui {

// Message boxes with the message's text, icon, buttons and title.
class WidgetMessageService final : public MessageService {
public:
    MessageAnswer show(const Message& message) override;
};

} // namespace brisklet::ui
