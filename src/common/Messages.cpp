/*
 * Builds the program's own warnings and provides the console fallback for showing messages.
 */
#include "Messages.h"

#include "Application.h"

#include <iostream>

namespace brisklet {

Message applicationWarning(std::string text) {
    return {std::move(text), std::string(kApplicationTitle), MessageIcon::Exclamation};
}

MessageAnswer ConsoleMessageService::show(const Message& message) {
    std::cerr << message.title << ": " << message.text << std::endl;
    // A yes/no question gets No and anything else gets Ok; nothing is read from the user.
    return message.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

} // namespace brisklet
