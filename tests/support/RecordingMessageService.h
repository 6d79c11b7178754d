#pragma once

#include "common/Messages.h"

#include <deque>
#include <vector>

namespace brisklet::test {

// Records every message and answers questions from a queue (No when the queue is empty).
class RecordingMessageService final : public MessageService {
public:
    MessageAnswer show(const Message& message) override {
        shown.push_back(message);
        if (message.buttons == MessageButtons::Ok)
            return MessageAnswer::Ok;
        if (answers.empty())
            return MessageAnswer::No;
        const MessageAnswer next = answers.front();
        answers.pop_front();
        return next;
    }

    std::vector<Message> shown;
    std::deque<MessageAnswer> answers;
};

} // namespace brisklet::test
