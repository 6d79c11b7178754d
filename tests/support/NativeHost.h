#pragma once

#include "TempProgramFolder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace brisklet::test {

// A message framed as browsers send it: a 4-byte length in the machine's order (`length`
// when given, else the message's own), then the message.
std::string frame(std::string_view json, std::optional<std::uint32_t> length = std::nullopt);
std::vector<std::string> unframe(std::string_view output);

// The host started with pipes on its standard input and output, as the browser starts it.
class HostProcess {
public:
    explicit HostProcess(const std::filesystem::path& program);
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // The host may refuse before it has read everything; the rest then goes nowhere.
    void write(std::string_view bytes);
    void closeInput();
    // Up to `size` bytes, fewer at the end of the output.
    std::string read(std::size_t size = std::string::npos);
    std::string readReply();
    int wait();

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    int m_exitCode = -1;
};

struct HostRun {
    int exitCode = -1;
    std::vector<std::string> replies;
};

// A copy of the host in a program folder of its own, beside a stand-in `brisklet` that appends
// a line to "arguments.log" for each start: the number of its arguments, then each argument,
// all separated by "|". The stand-in also writes to its standard output, which must not reach
// the browser's messages. Programs the host starts and lets go come back to this process.
class StandInHost {
public:
    StandInHost();

    std::filesystem::path host() const { return m_folder.path() / "brisklet-host"; }
    std::filesystem::path standIn() const { return m_folder.path() / "brisklet"; }

    // Writes input to a new host while reading all it answers.
    HostRun run(const std::string& input) const;
    // The lines the stand-in wrote, once there are `count` of them or after a while.
    std::vector<std::string> recorded(std::size_t count) const;
    // Whether every program the runs so far started has ended, within a while.
    bool allStartedEnded() const;
    std::vector<std::string> recorded() const;

private:
    TempProgramFolder m_folder;
};

// Tries the condition every 50 ms for up to 20 seconds.
bool eventually(const std::function<bool()>& condition);

// The arguments of one stand-in line, without their count.
std::vector<std::string> standInArguments(const std::string& line);

} // namespace brisklet::test
