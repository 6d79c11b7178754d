#include "TrustedFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace brisklet::registry {
namespace {

Error untrusted(const std::filesystem::path& file, const std::string& reason) {
    return Error{0, "The registry " + file.string() + " is not trusted: " + reason + "."};
}

// Why others than root and this user could change what the path names, or nothing.
std::optional<std::string> openToOthers(const std::filesystem::path& path,
                                        const struct stat& info) {
    if (info.st_uid != 0 && info.st_uid != ::geteuid())
        return path.string() + " belongs to another user";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return path.string() + " can be changed by other users";
    return std::nullopt;
}

} // namespace

Result<std::filesystem::path> trustedFile(const std::filesystem::path& file) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(file.c_str(), nullptr),
                                                           &std::free);
    if (!real)
        return Error{0, "The registry " + file.string() +
                            " cannot be read: " + std::strerror(errno) + "."};
    const std::filesystem::path path(real.get());
    // Once no folder above it is open to others, nobody else can swap what the path names.
    for (auto step = path;; step = step.parent_path()) {
        struct stat info {};
        if (::stat(step.c_str(), &info) != 0)
            return untrusted(file, step.string() + ": " + std::strerror(errno));
        if (step == path && !S_ISREG(info.st_mode))
            return untrusted(file, "it is not a regular file");
        if (auto reason = openToOthers(step, info))
            return untrusted(file, *reason);
        if (step == step.root_path())
            return path;
    }
}

} // namespace brisklet::registry
