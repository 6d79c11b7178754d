/*
 * Answers registry values from a text file, read afresh on each lookup once trustedFile accepts
 * it, and turns them into strings: text as it is, double words as decimals. The file's place
 * follows from the program folder's install prefix.
 */
#include "MachineRegistry.h"

#include "RegistryFile.h"
#include "TrustedFile.h"

#include <fstream>
#include <sstream>

namespace brisklet::registry {
namespace {

Result<std::string> fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Error{0, "The registry " + file.string() + " cannot be read."};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return Error{0, "The registry " + file.string() + " cannot be read."};
    return text.str();
}

// Little-endian; bytes missing at the high end count as zero.
std::string doubleWordInDecimal(std::string_view bytes) {
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < bytes.size() && i < 4; ++i)
        number |= std::uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    // Bytes 01 02 give 1 + 2·256 = "513"; an empty view gives "0".
    return std::to_string(number);
}

} // namespace

MachineRegistry::MachineRegistry(std::filesystem::path file) : m_file(std::move(file)) {}

std::filesystem::path
MachineRegistry::installedLocation(const std::filesystem::path& programFolder) {
    // The program folder is lib/brisklet under the prefix; the prefix /usr keeps its
    // configuration in /etc, as the file system's rules have it.
    const auto prefix = programFolder.parent_path().parent_path();
    // "/usr/lib/brisklet" gives "/etc/brisklet/registry.conf"; "/opt/b/lib/brisklet" gives
    // "/opt/b/etc/brisklet/registry.conf".
    const auto configuration = prefix == "/usr" ? std::filesystem::path("/etc") : prefix / "etc";
    return configuration / "brisklet" / "registry.conf";
}

Result<RegistryValue> MachineRegistry::readValue(RegistryRoot, std::string_view keyPath,
                                                 std::string_view valueName) const {
    // Whoever can change the registry chooses the program "System Info..." starts.
    auto trusted = trustedFile(m_file);
    if (!trusted)
        return trusted.error();
    // The text comes from the path trustedFile answers, not from m_file.
    auto text = fileText(*trusted);
    if (!text)
        return text.error();
    auto found = findRegistryValue(*text, keyPath, valueName);
    // The outer result carries errors from the search; an empty inner one means the value is
    // absent.
    if (!found)
        return found.error();
    if (!*found)
        return Error{0, "The registry has no value " + std::string(valueName) + " under " +
                            std::string(keyPath) + "."};
    return std::move(**found);
}

bool MachineRegistry::keyValue(RegistryRoot root, std::string_view keyPath,
                               std::string_view valueName, std::string& keyVal) const {
    auto value = readValue(root, keyPath, valueName);
    // Any failure, or data longer than kValueBufferSize, clears the output and answers false.
    if (!value || value->data.size() > kValueBufferSize) {
        keyVal.clear();
        return false;
    }
    std::string_view data = value->data;
    // One trailing NUL is dropped, so "abc\0" gives "abc".
    if (data.ends_with('\0'))
        data.remove_suffix(1);
    if (value->type == kTextValue)
        keyVal = data;
    else if (value->type == kDoubleWordValue)
        keyVal = doubleWordInDecimal(data);
    return true;
}

} // namespace brisklet::registry
