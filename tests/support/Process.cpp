#include "Process.h"

#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace brisklet::test {
namespace {

struct Started {
    pid_t pid;
    int errorPipe;
};

[[noreturn]] void execChild(const std::filesystem::path& program,
                            const std::vector<std::string>& arguments,
                            const ProcessOptions& options, int errorWrite) {
    dup2(errorWrite, STDERR_FILENO);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    if (options.asUnprivilegedUser && geteuid() == 0) {
        constexpr gid_t kNogroup = 65534;
        constexpr uid_t kNobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(kNogroup) != 0 || setuid(kNobody) != 0)
            _exit(126);
    }
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
    for (const auto& [name, value] : options.environment)
        environment.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvStorage = {program.string()};
    argvStorage.insert(argvStorage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& entry : argvStorage)
        argv.push_back(entry.data());
    argv.push_back(nullptr);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
}

Started start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
              const ProcessOptions& options) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(pipeEnds[0]);
        execChild(program, arguments, options, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

ProcessResult finish(const Started& started) {
    ProcessResult result;
    char buffer[4096];
    for (ssize_t n; (n = read(started.errorPipe, buffer, sizeof buffer)) > 0;)
        result.standardError.append(buffer, static_cast<std::size_t>(n));
    close(started.errorPipe);
    int status = 0;
    waitpid(started.pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

ProcessResult runProcess(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments, const ProcessOptions& options) {
    return finish(start(program, arguments, options));
}

std::vector<ProcessResult> runProcessesAtOnce(const std::filesystem::path& program,
                                              const std::vector<std::vector<std::string>>& runs,
                                              const ProcessOptions& options) {
    std::vector<Started> started;
    for (const auto& arguments : runs)
        started.push_back(start(program, arguments, options));
    std::vector<ProcessResult> results;
    for (const auto& each : started)
        results.push_back(finish(each));
    return results;
}

} // namespace brisklet::test
