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

    // Waits until a window titled `title` is on the screen, then gives it the focus; then
    // presses `key` in it, as a user would. What went wrong when it could not.
    std::string focusWindow(const std::string& title) const;
    std::string pressInWindow(const std::string& title, const std::string& key) const;

private:
    pid_t m_pid = -1;
    std::string m_name;
};

} // namespace brisklet::test
