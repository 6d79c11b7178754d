#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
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
};

// Starts `program` with `arguments` (no shell) in a process group of its own that dies with
// the test, and waits for it.
ProcessResult runProcess(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

// Starts all of them at once, then waits for all.
std::vector<ProcessResult> runProcessesAtOnce(const std::filesystem::path& program,
                                              const std::vector<std::vector<std::string>>& runs,
                                              const ProcessOptions& options = {});

} // namespace brisklet::test
