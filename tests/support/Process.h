#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace brisklet::test {

struct ProcessResult {
    int exitCode = -1;
    std::string standardError;
};

struct ProcessOptions {
    std::map<std::string, std::string> environment; // added to a clean environment
    bool asUnprivilegedUser = false;                // when run as root, drop to nobody
};

// Starts `program` with `arguments` (no shell) and waits for it.
ProcessResult runProcess(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

// Starts all of them at once, then waits for all.
std::vector<ProcessResult> runProcessesAtOnce(const std::filesystem::path& program,
                                              const std::vector<std::vector<std::string>>& runs,
                                              const ProcessOptions& options = {});

} // namespace brisklet::test
