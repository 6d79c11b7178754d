/*
 * Starts a dbus-daemon of the test's own and stops it with the object. The constructor makes a
 * private folder and writes a session configuration into it. It then forks, and the child execs
 * the daemon with --print-address aimed at a pipe, so the parent can read the bus address from
 * that pipe as one line. The destructor kills the daemon's process group and the daemon, reaps it
 * and removes the folder.
 */
#include "SessionBusDaemon.h"

#include "Process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brisklet::test {
namespace {

constexpr std::chrono::seconds kStartLimit{30};
constexpr const char* kDaemon = "/usr/bin/dbus-daemon";

// The session bus's rules without its service folders: only what a test starts answers.
std::string configuration(const std::filesystem::path& folder) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>unix:dir=" +
           folder.string() +
           "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
           "<allow own=\"*\"/></policy></busconfig>\n";
}

} // namespace

SessionBusDaemon::SessionBusDaemon() {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern has to live in a writable
    // string.
    std::string folder = (std::filesystem::temp_directory_path() / "brisklet-bus-XXXXXX").string();
    int pipeEnds[2];
    // Leaving here keeps m_pid at -1 and m_folder empty, so the destructor does nothing and
    // address() stays empty.
    if (access(kDaemon, X_OK) != 0 || mkdtemp(folder.data()) == nullptr || pipe(pipeEnds) != 0)
        return;
    m_folder = folder;
    const std::filesystem::path config = m_folder / "session.conf";
    std::ofstream(config) << configuration(m_folder);
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        setpgid(0, 0);
        // The getppid check covers a parent that died before prctl took effect, when no death
        // signal would ever come.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        close(pipeEnds[0]);
        const std::string configOption = "--config-file=" + config.string();
        const std::string addressOption = "--print-address=" + std::to_string(pipeEnds[1]);
        execl(kDaemon, "dbus-daemon", "--nofork", "--nosyslog", configOption.c_str(),
              addressOption.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Closing the parent's write end lets the read see end-of-file if the daemon exits without
    // printing an address.
    close(pipeEnds[1]);
    if (m_pid > 0)
        m_address = readLineWithin(pipeEnds[0], kStartLimit);
    close(pipeEnds[0]);
}

SessionBusDaemon::~SessionBusDaemon() {
    if (m_pid > 0) {
        // The daemon leads its own group, so this also reaches anything it started; the second
        // kill covers a child that had not yet called setpgid.
        kill(-m_pid, SIGKILL);
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

} // namespace brisklet::test
