#include "NativeMessage.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace brisklet::host {
namespace {

// Reads up to size bytes; fewer only at the end of input.
Result<std::size_t> readFully(int fd, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Error{errno, std::string("the message cannot be read: ") + std::strerror(errno)};
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

} // namespace

Result<std::optional<std::string>> readMessage(int fd) {
    std::uint32_t length = 0;
    char header[sizeof length];
    auto got = readFully(fd, header, sizeof header);
    if (!got)
        return got.error();
    if (*got == 0)
        return std::optional<std::string>();
    if (*got < sizeof header)
        return Error{0, "the message's length is cut short"};
    std::memcpy(&length, header, sizeof length);
    if (length > kMaxMessageSize)
        return Error{0, "the message of " + std::to_string(length) + " bytes is larger than " +
                            std::to_string(kMaxMessageSize) + " bytes"};
    std::string body(length, '\0');
    got = readFully(fd, body.data(), length);
    if (!got)
        return got.error();
    if (*got < length)
        return Error{0, "the message is shorter than its length says"};
    return std::optional<std::string>(std::move(body));
}

bool writeMessage(int fd, std::string_view json) {
    const auto length = static_cast<std::uint32_t>(json.size());
    std::string frame(sizeof length, '\0');
    std::memcpy(frame.data(), &length, sizeof length);
    frame.append(json);
    for (std::size_t done = 0; done < frame.size();) {
        const ssize_t n = ::write(fd, frame.data() + done, frame.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace brisklet::host
