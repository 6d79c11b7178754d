#include "Messages.h"

#include <iostream>

namespace brisklet {

MessageAnswer ConsoleMessageService::show(const Message& message) {
    std::cerr << message.title << ": " << message.text << std::endl;
    return message.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

} // namespace brisklet
