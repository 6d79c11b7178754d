#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace brisklet::test {

struct ProcessResult {
    int exitCode = -1; // -1 when killed by a signal or at the time limit
    std::string standardError;
};

struct ProcessOptions {
    std::map<std::string, std::string> environment; // over a clean environment
    bool asUnprivilegedUser = false;                // when run as root, drop to nobody
    std::chrono::seconds timeLimit{120};            // then killed, with all it started
    std::filesystem::path standardOutput;           // written there; empty: discarded
};

// `program` with `arguments` (no shell), started in a process group of its own that dies with
// the test, while the test goes on. Killed with all it started when still running at its time
// limit or at destruction.
class RunningProcess {
public:
    RunningProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const ProcessOptions& options = {});
    ~RunningProcess();
    RunningProcess(const RunningProcess&) = delete;

    // Waits for its end; once only.
    ProcessResult wait();

private:
    pid_t m_pid = -1;
    int m_errorPipe = -1;
    std::chrono::steady_clock::time_point m_deadline;
};

// Starts `program` with `arguments` (no shell) in a process group of its own that dies with
// the test, and waits for it.
ProcessResult runProcess(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

// The first line a child writes to `from` (its line break left off), as servers that tell
// their address or display number once they accept clients; empty when none came within
// `limit` or the pipe closed first.
std::string readLineWithin(int from, std::chrono::milliseconds limit);

// Starts all of them at once, then waits for all.
std::vector<ProcessResult> runProcessesAtOnce(const std::filesystem::path& program,
                                              const std::vector<std::vector<std::string>>& runs,
                                              const ProcessOptions& options = {});

} // namespace brisklet::test
