/*
 * Adapts a socket to cpp-httplib's Stream. Reads drain the bytes handed in at construction first,
 * then take the socket in 16 KB recv pieces. Every wait goes through waitFor, which polls the
 * socket and the stop eventfd together. Reads wait until the one request deadline, while each
 * write waits answerWait from its own start. finish closes the sending side and drains what is
 * left.
 */
#include "ConnectionStream.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace brisklet::site {
namespace {

constexpr std::size_t kReadPiece = 16 * 1024;

// For a family other than IPv4 or IPv6, ip becomes empty and port is left as it was.
void describeAddress(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

} // namespace

ConnectionStream::ConnectionStream(int socket, int stopEvent, Clock::time_point requestDeadline,
                                   std::chrono::milliseconds answerWait, std::string received)
    : m_socket(socket), m_stopEvent(stopEvent), m_requestDeadline(requestDeadline),
      m_answerWait(answerWait), m_buffer(std::move(received)), m_end(m_buffer.size()) {}

bool ConnectionStream::waitFor(short events, Clock::time_point deadline) const {
    while (true) {
        // Rounded up, so 0.3 ms left polls for 1 ms instead of giving up before the deadline.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd watched[] = {{m_socket, events, 0}, {m_stopEvent, POLLIN, 0}};
        // Each poll waits at most 60 s; an expired poll loops back and recomputes what is left,
        // and so does a poll interrupted by a signal.
        const int ready = poll(watched, 2, static_cast<int>(std::min<long long>(left, 60000)));
        if (ready < 0 && errno != EINTR)
            return false;
        // The stop event wins even when the socket is ready in the same poll.
        if (watched[1].revents != 0)
            return false;
        if (watched[0].revents != 0)
            return true;
    }
}

bool ConnectionStream::is_readable() const {
    return m_begin < m_end || waitFor(POLLIN, m_requestDeadline);
}

bool ConnectionStream::is_writable() const {
    return waitFor(POLLOUT, Clock::now() + m_answerWait);
}

// One read from the socket into the emptied buffer.
ssize_t ConnectionStream::receive() {
    m_buffer.resize(kReadPiece);
    const ssize_t received = recv(m_socket, m_buffer.data(), m_buffer.size(), 0);
    m_begin = 0;
    // A failed read or end of stream leaves the buffer empty rather than with a negative end.
    m_end = static_cast<std::size_t>(std::max<ssize_t>(received, 0));
    return received;
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (m_begin == m_end) {
        if (!waitFor(POLLIN, m_requestDeadline))
            return -1;
        // 0 at end of stream and -1 on error pass straight to the library.
        if (const ssize_t received = receive(); received <= 0)
            return received;
    }
    const std::size_t taken = std::min(size, m_end - m_begin);
    std::memcpy(ptr, m_buffer.data() + m_begin, taken);
    m_begin += taken;
    return static_cast<ssize_t>(taken);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    if (!is_writable())
        return -1;
    return send(m_socket, ptr, size, MSG_NOSIGNAL);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        describeAddress(address, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        describeAddress(address, ip, port);
}

socket_t ConnectionStream::socket() const {
    return m_socket;
}

void ConnectionStream::finish() {
    shutdown(m_socket, SHUT_WR);
    // Stops at the request deadline, a stop, end of stream or an error; whatever arrives is thrown
    // away.
    while (waitFor(POLLIN, m_requestDeadline) && receive() > 0) {
    }
}

} // namespace brisklet::site
