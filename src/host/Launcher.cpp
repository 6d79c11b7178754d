/*
 * Starts a program directly with posix_spawn, in a new session and with its standard input and
 * output on /dev/null, and returns once it is spawned; only a failure to spawn is reported, with
 * its error number.
 */
#include "Launcher.h"

#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace brisklet::host {

Status startDetached(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is the host's framed message stream, so the child gets /dev/null there
    // instead; standard error is left as it is.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // The host ignores SIGCHLD and SIGPIPE, and ignored signals stay ignored across exec, so they
    // are set back to default in the child.
    sigaddset(&defaults, SIGCHLD);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    std::string programText = program.string();
    // Copied because posix_spawn takes non-const char pointers; argv points into these copies,
    // which must live until the call returns.
    std::vector<std::string> texts = arguments;
    std::vector<char*> argv = {programText.data()};
    for (auto& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc =
        posix_spawn(&pid, programText.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return Error{rc, programText + " cannot be started: " + std::strerror(rc)};
    return success();
}

} // namespace brisklet::host
