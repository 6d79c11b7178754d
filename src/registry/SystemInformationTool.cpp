/*
 * Returns the MSINFO key's PATH unchecked if it reads; otherwise returns MSINFO32.EXE in the
 * shared tools folder only when it exists, an error from exists counting as absent.
 */
#include "SystemInformationTool.h"

#include <string>

namespace brisklet::registry {

std::optional<std::filesystem::path> systemInformationTool(const MachineRegistry& registry) {
    std::string value;
    if (registry.keyValue(RegistryRoot::LocalMachine, kMsInfoKey, "PATH", value))
        return std::filesystem::path(value);
    if (!registry.keyValue(RegistryRoot::LocalMachine, kSharedToolsLocationKey, "MSINFO", value))
        return std::nullopt;
    auto tool = std::filesystem::path(value) / "MSINFO32.EXE";
    std::error_code ec;
    if (!std::filesystem::exists(tool, ec))
        return std::nullopt;
    return tool;
}

} // namespace brisklet::registry
