#include "NativeHost.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace brisklet::test {

// The override lets a test claim a length that differs from the body; on a little-endian machine
// "{}" becomes the bytes 2, 0, 0, 0 and then "{}".
std::string frame(std::string_view json, std::optional<std::uint32_t> length) {
    const std::uint32_t size = length.value_or(static_cast<std::uint32_t>(json.size()));
    std::string out(sizeof size, '\0');
    std::memcpy(out.data(), &size, sizeof size);
    return out + std::string(json);
}

// A truncated last message keeps what is there: a header claiming 10 with 3 bytes after it gives a
// 3-byte reply, and the clamped remove_prefix ends the loop; fewer than 4 trailing bytes are
// dropped.
std::vector<std::string> unframe(std::string_view output) {
    std::vector<std::string> replies;
    while (output.size() >= 4) {
        std::uint32_t size = 0;
        std::memcpy(&size, output.data(), 4);
        replies.emplace_back(output.substr(4, size));
        output.remove_prefix(std::min<std::size_t>(output.size(), 4 + size));
    }
    return replies;
}

HostProcess::HostProcess(const std::filesystem::path& program) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        throw std::runtime_error("pipe failed");
    m_pid = fork();
    // The child closes all four original ends, so the parent's end is the only writer on the
    // host's input and closing it brings end of input; 127 reports a failed exec.
    if (m_pid == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            close(fd);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Closing the child's ends here lets read see end of output once the host and whatever
    // inherited its output let go.
    close(toChild[0]);
    close(fromChild[1]);
    m_input = toChild[1];
    m_output = fromChild[0];
}

HostProcess::~HostProcess() {
    closeInput();
    wait();
}

void HostProcess::write(std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(m_input, bytes.data() + done, bytes.size() - done);
        // Stops at the first failed write; with SIGPIPE ignored, as StandInHost does, a host that
        // has already exited makes this return instead of ending the test.
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

void HostProcess::closeInput() {
    if (m_input >= 0)
        close(m_input);
    // Setting -1 makes later calls, including the destructor's, do nothing.
    m_input = -1;
}

std::string HostProcess::read(std::size_t size) {
    std::string output;
    char buffer[4096];
    while (output.size() < size) {
        const ssize_t n = ::read(m_output, buffer, std::min(sizeof buffer, size - output.size()));
        if (n <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    return output;
}

std::string HostProcess::readReply() {
    const auto header = read(4);
    if (header.size() < 4)
        return {};
    std::uint32_t size = 0;
    std::memcpy(&size, header.data(), 4);
    return read(size);
}

int HostProcess::wait() {
    if (m_pid > 0) {
        int status = 0;
        waitpid(m_pid, &status, 0);
        // The status is kept, so later calls, including the destructor's, return it without
        // waiting again; a host ended by a signal gives -1.
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        close(m_output);
        m_pid = -1;
    }
    return m_exitCode;
}

bool eventually(const std::function<bool()>& condition) {
    for (int attempt = 0; attempt < 400; ++attempt) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

StandInHost::StandInHost() {
    std::signal(SIGPIPE, SIG_IGN);
    // As subreaper, this process inherits the programs the host starts and leaves behind, which
    // lets allStartedEnded reap them.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::filesystem::copy_file(BRISKLET_HOST_EXECUTABLE, host());
    // The line goes out in one write, so that a reader never sees half of it.
    std::ofstream(standIn()) << "#!/bin/sh\n"
                                "line=\"$#\"\n"
                                "for argument; do line=\"$line|$argument\"; done\n"
                                "printf '%s\\n' \"$line\" >> \"$(dirname \"$0\")/arguments.log\"\n"
                                "echo 'Brisklet: a line on standard output'\n";
    std::filesystem::permissions(standIn(), std::filesystem::perms::owner_all);
}

HostRun StandInHost::run(const std::string& input) const {
    HostProcess host(this->host());
    // Writing on its own thread keeps both pipes draining: a host that answers before reading all
    // its input could fill the output pipe while this side still blocks in write.
    std::thread writer([&] {
        host.write(input);
        host.closeInput();
    });
    const auto output = host.read();
    writer.join();
    return {host.wait(), unframe(output)};
}

std::vector<std::string> StandInHost::recorded() const {
    std::vector<std::string> lines;
    std::ifstream log(m_folder.path() / "arguments.log");
    for (std::string line; std::getline(log, line);) {
        // getline sets eof only when the text ends without a line break, so only such an
        // unfinished last line is dropped.
        if (log.eof())
            break; // a line still being written
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> StandInHost::recorded(std::size_t count) const {
    std::vector<std::string> lines;
    eventually([&] {
        lines = recorded();
        return lines.size() >= count;
    });
    return lines;
}

bool StandInHost::allStartedEnded() const {
    return eventually([] {
        pid_t reaped = 0;
        // Reaps every child that has ended; waitpid returns 0 while some are still running, and
        // only ECHILD means none are left.
        while ((reaped = waitpid(-1, nullptr, WNOHANG)) > 0) {
        }
        return reaped < 0 && errno == ECHILD;
    });
}

std::vector<std::string> standInArguments(const std::string& line) {
    std::vector<std::string> arguments;
    // Starting at the first '|' skips the count: "2|a|b" gives "a", then "b", where the missing
    // next '|' makes substr take the rest, and "1|" gives one empty argument.
    for (std::size_t start = line.find('|'); start != std::string::npos;) {
        const auto end = line.find('|', start + 1);
        arguments.push_back(line.substr(start + 1, end - start - 1));
        start = end;
    }
    return arguments;
}

} // namespace brisklet::test
