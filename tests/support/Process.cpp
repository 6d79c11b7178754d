/*
 * Runs test programs as child processes. Each is forked into a process group of its own, with a
 * rebuilt environment, standard input from /dev/null and standard error on a pipe back to the
 * test. wait reads that pipe until it closes, then polls for the exit, both against the deadline
 * fixed at construction, and kills the whole group in every case. runProcess starts one program
 * and waits for it; runProcessesAtOnce starts all before waiting for any, so they overlap.
 */
#include "Process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace brisklet::test {
namespace {

[[noreturn]] void execChild(const std::filesystem::path& program,
                            const std::vector<std::string>& arguments,
                            const ProcessOptions& options, int errorWrite) {
    // Standard error goes to the pipe, so wait can collect it and sees its end once the last
    // holder closes it.
    dup2(errorWrite, STDERR_FILENO);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    const int output = options.standardOutput.empty() ? devNull
                                                      : open(options.standardOutput.c_str(),
                                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(output, STDOUT_FILENO);
    // Groups are dropped first and the user last, because changing the user gives up the right to
    // change the others; exit code 126 tells a failed drop from a failed exec (127).
    if (options.asUnprivilegedUser && geteuid() == 0) {
        constexpr gid_t kNogroup = 65534;
        constexpr uid_t kNobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(kNogroup) != 0 || setuid(kNobody) != 0)
            _exit(126);
    }
    // After the change of user, which clears it: a test that dies takes the run with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Entries in the options override these two defaults; nothing else from the test's environment
    // is passed on, and the map orders the entries by name.
    std::map<std::string, std::string> variables = {{"PATH", "/usr/bin:/bin"}, {"LANG", "C.UTF-8"}};
    for (const auto& [name, value] : options.environment)
        variables[name] = value;
    std::vector<std::string> environment;
    for (const auto& [name, value] : variables)
        environment.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    // argv[0] is the program path, followed by the arguments unchanged.
    std::vector<std::string> argvStorage = {program.string()};
    argvStorage.insert(argvStorage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& entry : argvStorage)
        argv.push_back(entry.data());
    argv.push_back(nullptr);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
}

int millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Clamped at zero because poll waits without end on a negative timeout; 5 ms past the deadline
    // gives 0, which is an immediate check.
    return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
}

// Reads its standard error until it closes or the time is up; false when the time is up.
bool readUntilClosed(int from, std::chrono::steady_clock::time_point deadline, std::string& text) {
    char buffer[4096];
    while (true) {
        pollfd readable{from, POLLIN, 0};
        const int ready = poll(&readable, 1, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        // Zero bytes means every write end is closed, including copies held by programs the child
        // started; a read error is taken as closed too.
        const ssize_t n = read(from, buffer, sizeof buffer);
        if (n <= 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// Its exit status, or nullopt when the time is up first.
std::optional<int> waitUntilEnded(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    while (true) {
        int status = 0;
        // Returns the raw status for the caller to decode, checking every 10 ms.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        if (millisecondsUntil(deadline) == 0)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

RunningProcess::RunningProcess(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const ProcessOptions& options)
    : m_deadline(std::chrono::steady_clock::now() + options.timeLimit) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        setpgid(0, 0); // what it starts goes with it when it is killed
        close(pipeEnds[0]);
        execChild(program, arguments, options, pipeEnds[1]);
    }
    setpgid(m_pid, m_pid); // also here, so that a kill right away finds the group
    close(pipeEnds[1]);
    m_errorPipe = pipeEnds[0];
}

RunningProcess::~RunningProcess() {
    if (m_pid > 0) {
        // Only reached when wait was never called; the negative pid sends the signal to the whole
        // group.
        kill(-m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        close(m_errorPipe);
    }
}

ProcessResult RunningProcess::wait() {
    ProcessResult result;
    const bool closed = readUntilClosed(m_errorPipe, m_deadline, result.standardError);
    close(m_errorPipe);
    // When standard error stayed open until the deadline, the exit is not polled for at all.
    const std::optional<int> status = closed ? waitUntilEnded(m_pid, m_deadline) : std::nullopt;
    // Whatever it started and left running goes too.
    kill(-m_pid, SIGKILL);
    // Resetting the pid keeps the destructor from killing and reaping again.
    const pid_t pid = std::exchange(m_pid, -1);
    if (!status) {
        // Reaps the killed child; exitCode keeps its -1 and the note records why.
        waitpid(pid, nullptr, 0);
        result.standardError += "(killed: still running at the time limit)\n";
        return result;
    }
    result.exitCode = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    return result;
}

ProcessResult runProcess(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments, const ProcessOptions& options) {
    return RunningProcess(program, arguments, options).wait();
}

std::vector<ProcessResult> runProcessesAtOnce(const std::filesystem::path& program,
                                              const std::vector<std::vector<std::string>>& runs,
                                              const ProcessOptions& options) {
    std::vector<std::unique_ptr<RunningProcess>> started;
    // All are started before the first wait, so each runs against its own deadline, counted from
    // its own start; the results keep the order of runs.
    for (const auto& arguments : runs)
        started.push_back(std::make_unique<RunningProcess>(program, arguments, options));
    std::vector<ProcessResult> results;
    for (const auto& each : started)
        results.push_back(each->wait());
    return results;
}

std::string readLineWithin(int from, std::chrono::milliseconds limit) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd readable{from, POLLIN, 0};
        // Polls in 100 ms slices so that the deadline is checked again, which lets the total run
        // up to about 100 ms past the limit.
        if (poll(&readable, 1, 100) <= 0)
            continue;
        // Reads one byte at a time, so nothing after the line break is taken from the pipe.
        char next = 0;
        if (read(from, &next, 1) != 1)
            return {};
        if (next == '\n')
            return line;
        line += next;
    }
    // A partial line is dropped at the deadline.
    return {};
}

} // namespace brisklet::test
