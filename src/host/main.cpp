// The native messaging host: the browser's context-menu entries reach Brisklet through it.
// Each message names an address and a mode; a valid one starts `brisklet` from this
// program's own folder with "address mode" as its last argument, after the option naming the
// private file that holds the page's snapshot when the message brought one.
#include "JsonReader.h"
#include "LaunchRequest.h"
#include "Launcher.h"
#include "NativeMessage.h"
#include "PrivateSnapshotFile.h"
#include "common/Application.h"
#include "common/FileDescriptor.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace brisklet;
using namespace brisklet::host;

namespace {

std::string errorReply(const std::string& description) {
    return "{\"ok\":false,\"error\":" + jsonString(description) + "}";
}

Status handle(const std::string& message, const std::filesystem::path& brisklet) {
    auto request = readLaunchRequest(message);
    if (!request)
        return request.error();
    if (!request->pageSnapshot)
        return startDetached(brisklet, {request->argument});
    auto file = writePrivateSnapshotFile(*request->pageSnapshot);
    if (!file)
        return file.error();
    auto started = startDetached(
        brisklet, {std::string(kPageSnapshotOption), file->string(), request->argument});
    if (!started) {
        std::error_code ignored; // the start's failure is what the browser hears of
        std::filesystem::remove(*file, ignored);
    }
    return started;
}

} // namespace

int main() {
    std::signal(SIGCHLD, SIG_IGN); // started programs are never waited for
    std::signal(SIGPIPE, SIG_IGN); // a browser that went away is seen as a failed write
    std::error_code ec;
    const auto brisklet =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "brisklet";
    const FileDescriptor input(STDIN_FILENO);
    const FileDescriptor output(STDOUT_FILENO);
    for (;;) {
        auto message = readMessage(input);
        if (!message) {
            // The browser hears why if it still listens; the exit status says it either way.
            (void)writeMessage(output, errorReply(message.error().description));
            return 1;
        }
        if (!*message)
            return 0;
        const auto done = handle(**message, brisklet);
        if (!writeMessage(output, done ? "{\"ok\":true}" : errorReply(done.error().description)))
            return 1;
    }
}
