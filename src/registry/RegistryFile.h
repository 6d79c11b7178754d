#pragma once

#include "MachineRegistry.h"

#include <optional>
#include <string_view>

namespace brisklet::registry {

// Finds one value in the text of a registry file (format in MachineRegistry.h). Nothing when
// the key or the value is not there; an error naming the line when the text is malformed.
Result<std::optional<RegistryValue>>
findRegistryValue(std::string_view text, std::string_view keyPath, std::string_view valueName);

} // namespace brisklet::registry
