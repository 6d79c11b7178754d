#pragma once

#include <chrono>
#include <httplib.h>
#include <string>

namespace brisklet::site {

// One connection of the site as cpp-httplib reads and writes it, within bounds: the request
// must arrive whole before `requestDeadline`, each part of the answer must be taken within
// `answerWait`, and every wait ends at once when `stopEvent` (an eventfd) becomes readable.
// What the site read of the request before (`received`) is read first.
class ConnectionStream final : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    ConnectionStream(int socket, int stopEvent, Clock::time_point requestDeadline,
                     std::chrono::milliseconds answerWait, std::string received = {});

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override;

    // After the answer: ends the sending side and discards what the client still sends (a body
    // refused unread) until it closes, so that it reads the answer rather than a reset.
    void finish();

private:
    bool waitFor(short events, Clock::time_point deadline) const;
    ssize_t receive();

    int m_socket;
    int m_stopEvent;
    Clock::time_point m_requestDeadline;
    std::chrono::milliseconds m_answerWait;
    std::string m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};

} // namespace brisklet::site
