#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace brisklet::test {

// A session bus of the test's own (dbus-daemon), with no services it could start by itself.
// It dies with the test, even one that crashes or is killed.
class SessionBusDaemon {
public:
    SessionBusDaemon();
    ~SessionBusDaemon();
    SessionBusDaemon(const SessionBusDaemon&) = delete;

    // For DBUS_SESSION_BUS_ADDRESS; empty when no bus could be started.
    const std::string& address() const { return m_address; }

private:
    pid_t m_pid = -1;
    std::filesystem::path m_folder;
    std::string m_address;
};

} // namespace brisklet::test
