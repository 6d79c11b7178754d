// The machine registry: any text either reads or is reported as not understood; a value
// written in the documented format after it reads back exactly, under any letter case, and
// the about box's reader turns it into the documented text.
#include "registry/MachineRegistry.h"
#include "registry/RegistryFile.h"
#include "support/Input.h"
#include "support/Properties.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace brisklet;
using namespace brisklet::fuzz;
using namespace brisklet::registry;

namespace {

// Drops every newline so that a key, name or text taken from the input cannot split the line it is
// written on.
std::string oneLine(std::string text) {
    std::erase(text, '\n');
    return text;
}

std::string registryQuoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Two lowercase hex digits, high half first: 0xA7 gives "a7".
std::string hexByte(unsigned char byte) {
    constexpr std::string_view digits = "0123456789abcdef";
    return {digits[byte >> 4], digits[byte & 0xF]};
}

// The line as the registry text holds it, paired with the type and bytes the reader must give back
// for it.
struct Written {
    std::string line;
    RegistryValue value;
};

// One value in the documented format: text, double word or bytes of any type.
Written writtenValue(FuzzedDataProvider& input, const std::string& name) {
    const std::string quotedName = registryQuoted(name);
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0: {
        const auto text = oneLine(input.ConsumeRandomLengthString(1100));
        // The expected data is the text followed by one zero byte.
        return {quotedName + "=" + registryQuoted(text), {kTextValue, text + '\0'}};
    }
    case 1: {
        const auto number = input.ConsumeIntegral<std::uint32_t>();
        std::string bytes;
        // The bytes run low first while the digits run high first: 0x01020304 is held as 04 03 02
        // 01 and written as dword:01020304.
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((number >> shift) & 0xFF);
        std::string digits;
        for (int shift = 28; shift >= 0; shift -= 4)
            digits += "0123456789abcdef"[(number >> shift) & 0xF];
        return {quotedName + "=dword:" + digits, {kDoubleWordValue, bytes}};
    }
    default: {
        // Any type from 0 to 255 is written as hex(xx), and an empty byte string leaves the list
        // after the colon empty.
        const auto type = input.ConsumeIntegralInRange<std::uint32_t>(0, 255);
        const auto bytes = input.ConsumeRandomLengthString(64);
        std::string list;
        for (const char byte : bytes)
            list += (list.empty() ? "" : ",") + hexByte(static_cast<unsigned char>(byte));
        return {quotedName + "=hex(" + hexByte(static_cast<unsigned char>(type)) + "):" + list,
                {type, bytes}};
    }
    }
}

// Only ASCII letters change case; every other byte stays as it is.
std::string swappedCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// What the about box's reader makes of a value: a text less its closing zero, a double word
// in decimal (missing high bytes count as zero); other types leave the result as it was.
std::optional<std::string> documentedKeyValue(const RegistryValue& value, std::string before) {
    // A value larger than the reader's buffer must fail, and requireKeyValue then expects the
    // result to be empty.
    if (value.data.size() > MachineRegistry::kValueBufferSize)
        return std::nullopt;
    std::string_view data = value.data;
    // One closing zero is dropped whatever the type; for a double word, 05 00 00 00 becomes 05 00
    // 00, which the missing high byte still reads as 5.
    if (data.ends_with('\0'))
        data.remove_suffix(1);
    if (value.type == kTextValue)
        return std::string(data);
    if (value.type != kDoubleWordValue)
        return before;
    std::uint32_t number = 0;
    for (std::size_t k = 0; k < data.size() && k < 4; ++k)
        number |= std::uint32_t(static_cast<unsigned char>(data[k])) << (8 * k);
    return std::to_string(number);
}

// The registry is read only from a folder others cannot write: a private one in the user's
// home, removed when the run ends.
class PrivateRegistryFile {
public:
    // mkdtemp replaces the XXXXXX with a new name and makes the folder for the owner only; /root
    // stands in when HOME is unset.
    PrivateRegistryFile() {
        const char* home = std::getenv("HOME");
        std::string pattern =
            std::string(home != nullptr ? home : "/root") + "/.brisklet-fuzz-XXXXXX";
        require(mkdtemp(pattern.data()) != nullptr, "a private folder can be made");
        m_folder = pattern;
    }
    // The error_code form keeps a failed removal from throwing out of the destructor.
    ~PrivateRegistryFile() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::filesystem::path fill(const std::string& text) const {
        const auto file = m_folder / "registry.conf";
        // Truncating means each run's text replaces the last run's file instead of adding to it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return file;
    }

private:
    std::filesystem::path m_folder;
};

void requireKeyValue(const std::string& text, const std::string& key, const std::string& name,
                     const RegistryValue& value) {
    // One folder serves the whole run and goes away when static objects are destroyed at exit.
    static const PrivateRegistryFile file;
    const MachineRegistry registry(file.fill(text));
    // The marker shows whether the reader wrote to the result: other types must leave it
    // unchanged, and a failed read must leave it empty.
    const std::string before = "left alone";
    std::string read = before;
    const bool ok = registry.keyValue(RegistryRoot::LocalMachine, key, name, read);
    const auto expected = documentedKeyValue(value, before);
    require(ok == expected.has_value(), "a value within the reader's buffer is read");
    require(read == (expected ? *expected : std::string()), "the reader gives the documented text");
}

// An empty lookup never matches, and both the type and every byte must agree.
bool sameValue(const std::optional<RegistryValue>& found, const RegistryValue& value) {
    return found && found->type == value.type && found->data == value.data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string key = oneLine(input.ConsumeRandomLengthString(128));
    const std::string name = oneLine(input.ConsumeRandomLengthString(64));
    const Written written = writtenValue(input, name);
    std::string before = input.ConsumeRemainingBytesAsString();
    // Ending the prefix with a newline puts the appended "[" at the start of a line, while an
    // empty prefix stays empty.
    if (!before.empty() && !before.ends_with('\n'))
        before += '\n';

    // The prefix is looked up on its own, so the check below can tell whether the appended section
    // changed whether the text reads.
    const auto alone = findRegistryValue(before, key, name);
    // The written section comes last, so it must win over any value with the same key and name in
    // the prefix.
    const std::string text = before + "[" + key + "]\n" + written.line + "\n";
    const auto found = findRegistryValue(text, key, name);
    require(found.ok() == alone.ok(), "a well-formed key makes no text unreadable");
    if (!found)
        return 0;
    require(sameValue(*found, written.value), "the last value written is the one read");
    // Key and name are both swapped to the other case, so the lookup must ignore letter case in
    // each of them.
    const auto anyCase = findRegistryValue(text, swappedCase(key), swappedCase(name));
    require(anyCase.ok() && sameValue(*anyCase, written.value),
            "keys and names are found whatever their letter case");
    requireKeyValue(text, key, name, written.value);
    return 0;
}
