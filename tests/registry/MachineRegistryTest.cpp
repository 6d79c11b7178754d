/*
 * Checks how MachineRegistry reads values from a text registry file, and where it expects that
 * file to be installed. Each entry of kStoredValues pairs a file's text with keyValue's answer for
 * the PATH value under kKey, and with what the caller's string holds afterwards. KeyValueTest
 * writes that text to registry.conf in a temporary program folder and reads it back. Fixed tests
 * cover a missing file, the error text for a line that cannot be read, and how installedLocation
 * maps a library folder to a configuration folder.
 */
#include "registry/MachineRegistry.h"

#include "support/TempProgramFolder.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace brisklet;
using namespace brisklet::registry;

namespace {

constexpr std::string_view kKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";

struct StoredValue {
    const char* name;
    std::string fileText;
    bool answer;
    std::string keyVal; // what the caller's string holds afterwards; it starts as "before"
};

// The leading comment line makes the value line the third line of the file, which
// MalformedFileNamesTheLine relies on.
std::string underKey(const std::string& valueLine) {
    return "; machine settings\n[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n" + valueLine + "\n";
}

// Worked values: dword:0000001f reads as 31 and ffffffff as 4294967295. For hex(1), only one
// trailing zero byte is dropped, so 2f,00,00 keeps "/\0", built with an explicit length because a
// literal would stop at the zero. 1023 characters still fit, 1024 fail. Binary and expandable
// values answer true yet leave "before", while every failing case empties the string.
const StoredValue kStoredValues[] = {
    {"Text", underKey(R"("PATH"="/usr/bin/hardinfo")"), true, "/usr/bin/hardinfo"},
    {"TextWithEscapes", underKey(R"("PATH" = "C:\\Tools\\\"x\"")"), true, R"(C:\Tools\"x")"},
    {"EmptyText", underKey(R"("PATH"="")"), true, ""},
    {"KeyAndNameIgnoreCase",
     "[software\\microsoft\\shared tools\\msinfo]\n\"path\"=\"/bin/true\"\n", true, "/bin/true"},
    {"DoubleWord", underKey(R"("PATH"=dword:0000001f)"), true, "31"},
    {"DoubleWordLargest", underKey(R"("PATH"=dword:ffffffff)"), true, "4294967295"},
    {"DoubleWordEndingInZeroBytes", underKey(R"("PATH"=dword:00000100)"), true, "256"},
    {"DoubleWordZero", underKey(R"("PATH"=dword:0)"), true, "0"},
    {"TextWithoutClosingZeroTakenWhole", underKey(R"("PATH"=hex(1):2f,62,69,6e)"), true, "/bin"},
    {"TextClosingZeroDropped", underKey(R"("PATH"=hex(1):2f,62,00)"), true, "/b"},
    {"OnlyTheLastZeroDropped", underKey(R"("PATH"=hex(1):2f,00,00)"), true, std::string("/\0", 2)},
    {"BinaryLeavesResult", underKey(R"("PATH"=hex:01,02)"), true, "before"},
    {"ExpandableTextLeavesResult", underKey(R"("PATH"=hex(2):41,00)"), true, "before"},
    {"LastOfTwoWins", underKey("\"PATH\"=\"/old\"\n\"PATH\"=\"/new\""), true, "/new"},
    {"LargestReadable", underKey("\"PATH\"=\"" + std::string(1023, 'x') + "\""), true,
     std::string(1023, 'x')},
    {"TooLargeForTheBuffer", underKey("\"PATH\"=\"" + std::string(1024, 'x') + "\""), false, ""},
    {"MissingValue", underKey(R"("Other"="/bin/true")"), false, ""},
    {"SameNameUnderAnotherKey", "[SOFTWARE\\Microsoft\\Shared Tools]\n\"PATH\"=\"/bin/true\"\n",
     false, ""},
    {"MissingKey", "; nothing here\n", false, ""},
    {"ValueBeforeAnyKey", "\"PATH\"=\"/bin/true\"\n" + underKey(""), false, ""},
    {"UnclosedQuote", underKey(R"("PATH"="/bin/true)"), false, ""},
    {"UnknownEscape", underKey(R"("PATH"="a\nb")"), false, ""},
    {"BadDoubleWord", underKey(R"("PATH"=dword:123456789)"), false, ""},
    {"BadHexByte", underKey(R"("PATH"=hex(1):2f,zz)"), false, ""},
    {"UnclosedKey", "[SOFTWARE\\Microsoft\n", false, ""},
};

// Google Test finds this PrintTo by argument lookup, so failures show the entry's name rather than
// the struct's raw bytes.
void PrintTo(const StoredValue& value, std::ostream* out) {
    *out << value.name;
}

class KeyValueTest : public ::testing::TestWithParam<StoredValue> {
protected:
    // Binary mode writes the text exactly as given, with no newline translation.
    std::filesystem::path write(const std::string& text) {
        const auto file = folder.path() / "registry.conf";
        // The temporary stream flushes and closes at the end of this statement, before the
        // registry reads the file.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // Registries are read only where nobody else can change them.
    test::TempProgramFolder folder{test::TempPlace::BuildTree};
};

TEST_P(KeyValueTest, ReadsStoredValue) {
    const MachineRegistry registry(write(GetParam().fileText));
    // Starting from "before" lets each case tell a value left alone from one that was emptied.
    std::string keyVal = "before";
    EXPECT_EQ(registry.keyValue(RegistryRoot::LocalMachine, kKey, "PATH", keyVal),
              GetParam().answer);
    EXPECT_EQ(keyVal, GetParam().keyVal);
}

// Each case is named after its entry, so every name must be a valid test name.
INSTANTIATE_TEST_SUITE_P(StoredValues, KeyValueTest, ::testing::ValuesIn(kStoredValues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueTest, MissingFileAnswersFalseAndEmpty) {
    // A missing file answers false and empties the string, unlike the binary case, which keeps it.
    const MachineRegistry registry(folder.path() / "absent.conf");
    std::string keyVal = "before";
    EXPECT_FALSE(registry.keyValue(RegistryRoot::LocalMachine, kKey, "PATH", keyVal));
    EXPECT_EQ(keyVal, "");
}

TEST_F(KeyValueTest, MalformedFileNamesTheLine) {
    const MachineRegistry registry(write(underKey("PATH=/bin/true")));
    auto value = registry.readValue(RegistryRoot::LocalMachine, kKey, "PATH");
    ASSERT_FALSE(value.ok());
    EXPECT_EQ(value.error().description, "line 3 of the registry is not understood");
}

TEST(MachineRegistryLocationTest, InstalledUnderThePrefixConfigurationFolder) {
    // The trailing lib/brisklet becomes etc/brisklet/registry.conf under the same prefix.
    EXPECT_EQ(MachineRegistry::installedLocation("/opt/x/lib/brisklet"),
              std::filesystem::path("/opt/x/etc/brisklet/registry.conf"));
    EXPECT_EQ(MachineRegistry::installedLocation("/usr/local/lib/brisklet"),
              std::filesystem::path("/usr/local/etc/brisklet/registry.conf"));
    EXPECT_EQ(MachineRegistry::installedLocation("/home/u/.local/lib/brisklet"),
              std::filesystem::path("/home/u/.local/etc/brisklet/registry.conf"));
}

// A system package: the system's configuration folder, not /usr/etc.
TEST(MachineRegistryLocationTest, UnderUsrInTheSystemsConfigurationFolder) {
    // Only the /usr prefix maps to the root /etc, and not to /usr/etc.
    EXPECT_EQ(MachineRegistry::installedLocation("/usr/lib/brisklet"),
              std::filesystem::path("/etc/brisklet/registry.conf"));
}

} // namespace
