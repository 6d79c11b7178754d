/*
 * Checks how systemInformationTool finds the system information program from a registry file
 * written for each case. A PATH value under the MSINFO key is returned as written and wins when
 * both entries are present. The shared tools location is used only when the program file exists in
 * that folder.
 */
#include "registry/SystemInformationTool.h"

#include "support/TempProgramFolder.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace brisklet;
using namespace brisklet::registry;

namespace {

class SystemInformationToolTest : public ::testing::Test {
protected:
    std::optional<std::filesystem::path> toolFor(const std::string& text) {
        // Each call overwrites the same file and builds a new MachineRegistry, so one test can
        // read several texts in turn.
        std::ofstream(file, std::ios::binary) << text;
        return systemInformationTool(MachineRegistry(file));
    }

    std::string sharedToolsLocation() const {
        return "[SOFTWARE\\Microsoft\\Shared Tools Location]\n\"MSINFO\"=\"" +
               folder.path().string() + "\"\n";
    }

    // Registries are read only where nobody else can change them.
    test::TempProgramFolder folder{test::TempPlace::BuildTree};
    std::filesystem::path file = folder.path() / "registry.conf";
};

TEST_F(SystemInformationToolTest, PathIsTakenWithoutCheckingTheFile) {
    EXPECT_EQ(toolFor("[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n\"PATH\"=\"/no/such/tool\"\n" +
                      sharedToolsLocation()),
              std::filesystem::path("/no/such/tool"));
}

TEST_F(SystemInformationToolTest, SharedToolsLocationNeedsTheProgramThere) {
    EXPECT_EQ(toolFor(sharedToolsLocation()), std::nullopt);
    // An empty file of that name is enough for the second lookup to succeed.
    std::ofstream(folder.path() / "MSINFO32.EXE") << "";
    EXPECT_EQ(toolFor(sharedToolsLocation()), folder.path() / "MSINFO32.EXE");
}

TEST_F(SystemInformationToolTest, NothingWithoutEitherEntry) {
    EXPECT_EQ(toolFor("[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n\"Other\"=\"/x\"\n"),
              std::nullopt);
    // A registry file that does not exist gives no tool rather than a failure.
    EXPECT_EQ(systemInformationTool(MachineRegistry(folder.path() / "absent.conf")), std::nullopt);
}

} // namespace
