#pragma once

#include <string>
#include <sys/types.h>

namespace brisklet::test {

// A virtual X display of the test's own (Xvfb), on a display number the server picks itself.
// It dies with the test, even one that crashes or is killed.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;

    // Empty when no display could be started.
    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

} // namespace brisklet::test
