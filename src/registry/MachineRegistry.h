#pragma once

#include "common/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace brisklet::registry {

enum class RegistryRoot { LocalMachine };

// Value types as the registry numbers them.
inline constexpr std::uint32_t kTextValue = 1;
inline constexpr std::uint32_t kDoubleWordValue = 4;

struct RegistryValue {
    std::uint32_t type = 0;
    std::string data; // the stored bytes, a text's closing zero included
};

// The machine-wide registry of this desktop: one settings file of keys holding typed values.
//
//   ; comment
//   [SOFTWARE\Microsoft\Shared Tools\MSINFO]
//   "PATH"="/usr/bin/hardinfo"          text, stored with a closing zero
//   "Count"=dword:0000001f              double word
//   "Raw"=hex(1):2f,62,69,6e            any type, bytes as written (here a text without zero)
//
// Key paths and value names compare without regard to letter case. Inside quotes, \\ and \"
// stand for \ and ".
class MachineRegistry {
public:
    explicit MachineRegistry(std::filesystem::path file);

    // Where an installed program keeps it: etc/brisklet/registry.conf under the install prefix,
    // /etc/brisklet/registry.conf under /usr.
    static std::filesystem::path installedLocation(const std::filesystem::path& programFolder);

    const std::filesystem::path& file() const { return m_file; }

    // The stored value; an error when the file, the key or the value is not there, the file
    // cannot be read, or others than root and this user could have changed it (TrustedFile.h).
    Result<RegistryValue> readValue(RegistryRoot root, std::string_view keyPath,
                                    std::string_view valueName) const;

    // Reads a value into keyVal: a text as stored less its closing zero, a double word in
    // decimal. A value of another type is read but leaves keyVal as it was. Answers false and
    // empties keyVal when the value cannot be read.
    bool keyValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                  std::string& keyVal) const;

    // Values longer than this are not read, as with a reader's fixed buffer.
    static constexpr std::size_t kValueBufferSize = 1024;

private:
    std::filesystem::path m_file;
};

} // namespace brisklet::registry
