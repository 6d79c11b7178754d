/*
 * Gives tests a headless Chromium they can reach over its HTTP debugging interface. The
 * constructor makes a temporary profile folder, forks and execs the browser with debugging on a
 * port the browser chooses, then polls the profile for the port it took. openPage and closePage
 * talk to that port. stop kills the browser's process group and deletes the profile; it runs on
 * destruction and when start-up fails.
 */
#include "HeadlessChromium.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <httplib.h>
#include <regex>
#include <stdexcept>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace brisklet::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kStartLimit = 30s;

pid_t startBrowser(const std::filesystem::path& profile) {
    // Port 0 lets the browser pick a free port, which it reports in DevToolsActivePort.
    const std::vector<std::string> arguments = {
        "chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
        "--no-first-run", "--disable-background-networking", "--disable-component-update",
        "--disable-sync", "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
        // Nothing but loopback: players of outside sites fail at once instead of waiting.
        "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
        "--user-data-dir=" + profile.string(), "about:blank"};
    // Its temporary files, settings and caches (crash reports, desktop settings) go into the
    // profile, removed with it, never into the home folder.
    const std::vector<std::string> placed = {"TMPDIR", "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                             "XDG_RUNTIME_DIR"};
    // The redirected variables go first, each pointing at the profile. The rest of the environment
    // is copied after them minus those names, so each redirected name appears once.
    std::vector<std::string> environment;
    for (const auto& name : placed)
        environment.push_back(name + "=" + profile.string());
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        // An entry without '=' keeps its whole text as the name.
        const auto name = variable.substr(0, variable.find('='));
        if (std::find(placed.begin(), placed.end(), name) == placed.end())
            environment.emplace_back(*entry);
    }
    // argv and envp are built before fork, so the child only has to call exec with pointers that
    // are already prepared.
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Taken before fork so the child can tell whether its parent is still the same process.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0); // the browser's helpers go with it on kill
        // A run that crashes or is killed takes its browser with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would ever come, so the
        // child quits instead.
        if (getppid() != parent)
            _exit(1);
        // Browser output is discarded and stays out of the test's output.
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execvpe("chromium", argv.data(), envp.data());
        // 127 marks a failed exec. waitForPort sees the child has ended and reports it.
        _exit(127);
    }
    return pid;
}

// The browser writes the port it took into its profile once it listens.
int waitForPort(const std::filesystem::path& profile, pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Reopened on every round because the file may not exist yet, or may not hold a positive
        // number yet.
        std::ifstream file(profile / "DevToolsActivePort");
        int port = 0;
        if (file >> port && port > 0)
            return port;
        // WNOHANG reaps a child that has already ended, so a failed start is reported at once
        // rather than after 30 s.
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            throw std::runtime_error("chromium ended at start (is it installed?)");
        std::this_thread::sleep_for(50ms);
    }
    throw std::runtime_error("chromium did not open its debugging port in time");
}

} // namespace

// mkdtemp replaces XXXXXX in the string itself, so pattern then holds the new folder's path.
HeadlessChromium::HeadlessChromium() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "brisklet-chromium-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a browser profile folder");
    m_profile = pattern;
    m_pid = startBrowser(m_profile);
    // A constructor that throws gets no destructor call, so the browser and profile are cleaned up
    // here before rethrowing.
    try {
        m_port = waitForPort(m_profile, m_pid);
    } catch (...) {
        stop();
        throw;
    }
}

HeadlessChromium::~HeadlessChromium() {
    stop();
}

void HeadlessChromium::stop() {
    if (m_pid > 0) {
        // The group kill reaches the helpers and the leader kill reaches the browser itself.
        // waitpid reaps the leader.
        kill(-m_pid, SIGKILL);
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        // Its helpers are gone once nothing of the group is left, even unreaped.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // Signal 0 only tests whether any member of the group still exists. The wait is capped at
        // 10 s.
        while (kill(-m_pid, 0) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        // Setting -1 makes a second stop skip the kills. remove_all with an error_code reports
        // failures there instead of throwing.
        m_pid = -1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_profile, ignored);
}

std::string HeadlessChromium::endpoint() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::string HeadlessChromium::openPage(const std::string& url) {
    httplib::Client browser("127.0.0.1", m_port);
    browser.set_read_timeout(10, 0);
    // The DevTools endpoint /json/new?URL opens a tab and answers JSON. The first "id" value in it
    // is taken as the target id.
    const auto answer = browser.Put("/json/new?" + url);
    std::smatch id;
    if (!answer || answer->status != 200 ||
        !std::regex_search(answer->body, id, std::regex(R"re("id"\s*:\s*"([^"]+)")re")))
        throw std::runtime_error("chromium did not open " + url);
    return id[1];
}

void HeadlessChromium::closePage(const std::string& id) {
    httplib::Client browser("127.0.0.1", m_port);
    browser.set_read_timeout(10, 0);
    // The answer is not checked.
    browser.Get("/json/close/" + id);
}

} // namespace brisklet::test
