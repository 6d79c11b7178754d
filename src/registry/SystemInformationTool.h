#pragma once

#include "MachineRegistry.h"

#include <filesystem>
#include <optional>

namespace brisklet::registry {

inline constexpr std::string_view kMsInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr std::string_view kSharedToolsLocationKey =
    "SOFTWARE\\Microsoft\\Shared Tools Location";

// The system information program the registry names: the MSINFO key's PATH as it stands, or
// else MSINFO32.EXE in the folder of the shared tools location when that file exists.
std::optional<std::filesystem::path> systemInformationTool(const MachineRegistry& registry);

} // namespace brisklet::registry
