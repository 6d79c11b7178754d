/*
 * Runs an Xvfb server of the test's own and drives windows on it with xdotool. The constructor
 * forks and execs the server in its own process group with -displayfd aimed at a pipe. It then
 * reads the display number the server writes there, and name() becomes ":" plus that number. The
 * destructor asks the server to end, waits up to ten seconds, then kills its group. focusWindow
 * and pressInWindow return an empty string on success, else the error text.
 */
#include "VirtualDisplay.h"

#include "Process.h"

#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace brisklet::test {
namespace {

constexpr std::chrono::seconds kStartLimit{30};

// Each xdotool run gets DISPLAY set to the given name and a 90-second limit.
ProcessResult xdotool(const std::string& display, const std::vector<std::string>& arguments) {
    ProcessOptions onTheDisplay;
    onTheDisplay.environment["DISPLAY"] = display;
    onTheDisplay.timeLimit = std::chrono::seconds(90);
    return runProcess("/usr/bin/xdotool", arguments, onTheDisplay);
}

} // namespace

VirtualDisplay::VirtualDisplay() {
    int pipeEnds[2];
    if (access("/usr/bin/Xvfb", X_OK) != 0 || pipe(pipeEnds) != 0)
        return;
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        // A group of its own lets the destructor's kill(-m_pid) reach anything the server starts.
        setpgid(0, 0);
        // Asked to end, the server removes its socket; killed, it would leave it behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        close(pipeEnds[0]);
        const std::string fd = std::to_string(pipeEnds[1]);
        execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
              "800x600x24", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    const std::string number = m_pid > 0 ? readLineWithin(pipeEnds[0], kStartLimit) : std::string();
    close(pipeEnds[0]);
    // A line "5" gives the name ":5"; no line, or a failed fork, leaves the name empty.
    if (!number.empty())
        m_name = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every 10 ms so the destructor returns as soon as the server has exited.
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still running after ten seconds, the group and the server are killed outright and then
    // reaped.
    kill(-m_pid, SIGKILL);
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
}

std::string VirtualDisplay::focusWindow(const std::string& title) const {
    // The title goes into a regular expression anchored at both ends, so only a window whose whole
    // name matches counts; --sync makes xdotool wait for it.
    const auto focused = xdotool(m_name, {"search", "--sync", "--onlyvisible", "--name",
                                          "^" + title + "$", "windowfocus", "--sync"});
    return focused.exitCode == 0 ? std::string()
                                 : "no window \"" + title + "\": " + focused.standardError;
}

std::string VirtualDisplay::pressInWindow(const std::string& title, const std::string& key) const {
    if (auto unfocused = focusWindow(title); !unfocused.empty())
        return unfocused;
    // Typed, not sent to the window: a key that closes it would leave its release nowhere to go.
    const auto typed = xdotool(m_name, {"key", key});
    return typed.exitCode == 0 ? std::string() : "cannot type: " + typed.standardError;
}

} // namespace brisklet::test
