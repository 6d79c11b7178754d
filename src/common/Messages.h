#pragma once

#include <string>
#include <string_view>

namespace brisklet {

enum class MessageIcon { None, Information, Exclamation, Critical };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct Message {
    std::string text;
    std::string title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;

    bool operator==(const Message&) const = default;
};

// Said wherever pictures were sought and none came: a page album, a download, a slide show.
inline constexpr std::string_view kNoImagesFound = "No Images are found.";

// A warning of the program's own, titled with the application's name.
Message applicationWarning(std::string text);

// Shows a message and answers with the button the user pressed. Windows show a box, a run
// without a display writes to standard error, tests record.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer show(const Message& message) = 0;
};

// For runs without a display: the message goes to standard error and the default answer
// (OK, or No to a question) comes back at once.
class ConsoleMessageService final : public MessageService {
public:
    MessageAnswer show(const Message& message) override;
};

} // namespace brisklet
