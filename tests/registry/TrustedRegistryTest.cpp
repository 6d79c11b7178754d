// The registry names the program "System Info..." starts, so only a file that root and the user
// alone can change is read.
#include "registry/MachineRegistry.h"
#include "support/CaseName.h"
#include "support/TempProgramFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brisklet;
using namespace brisklet::registry;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kOtherUser = 65534; // nobody

// Paths one case works on. make may change registry, and the test reads whatever it holds
// afterwards.
struct Places {
    fs::path base;       // inside the build folder: only the tests' user and root write there
    fs::path systemTemp; // a folder of the system's temporary folder, which every user can write
    fs::path registry;   // where the program looks; each case may move or replace it
};

// One case: make changes the written registry or its folders, and refusal is the phrase the error
// must contain.
struct Layout {
    const char* what;
    void (*make)(Places& places);
    const char* refusal; // what the refusal names; nothing when the file is trusted
    bool needsRoot = false;
};

// Creates the folders and sets the mode to exactly 0644, replacing whatever the creation mask
// gave, so each case starts from a file only its owner may write.
void writeRegistry(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n\"PATH\"=\"/bin/true\"\n";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
}

// Adds permission bits to those already set, leaving the rest as writeRegistry left them.
void allowAlso(const fs::path& path, fs::perms added) {
    fs::permissions(path, added, fs::perm_options::add);
}

// Every case starts from the 0644 file the test writes at base/etc/brisklet/registry.conf. The
// folder cases reach base/etc, two levels up, so folders above the direct one count too. The
// sticky case sets mode 1777 and is still refused.
const Layout kLayouts[] = {
    {"only its owner writes", [](Places&) {}, nullptr},
    {"group may write the file", [](Places& p) { allowAlso(p.registry, fs::perms::group_write); },
     "can be changed by other users"},
    {"others may write the file", [](Places& p) { allowAlso(p.registry, fs::perms::others_write); },
     "can be changed by other users"},
    {"group may write its folder",
     [](Places& p) { allowAlso(p.registry.parent_path(), fs::perms::group_write); },
     "can be changed by other users"},
    {"others may write a folder above",
     [](Places& p) { allowAlso(p.base / "etc", fs::perms::others_write); },
     "can be changed by other users"},
    {"a folder above is open to all but sticky",
     [](Places& p) { fs::permissions(p.base / "etc", fs::perms::all | fs::perms::sticky_bit); },
     "can be changed by other users"},
    {"the file belongs to another user",
     [](Places& p) { ASSERT_EQ(::chown(p.registry.c_str(), kOtherUser, kOtherUser), 0); },
     "belongs to another user", true},
    {"its folder belongs to another user",
     [](Places& p) {
         // Only the folder changes owner; the file keeps the tests' user, yet the refusal names
         // another user.
         ASSERT_EQ(::chown(p.registry.parent_path().c_str(), kOtherUser, kOtherUser), 0);
     },
     "belongs to another user", true},
    {"under the system temporary folder",
     [](Places& p) {
         // The path itself moves, so the registry read is a fresh file in a folder everyone can
         // write; the file under base stays and is not read.
         p.registry = p.systemTemp / "etc/brisklet/registry.conf";
         writeRegistry(p.registry);
     },
     "can be changed by other users"},
    {"a link into the system temporary folder",
     [](Places& p) {
         writeRegistry(p.systemTemp / "registry.conf");
         fs::remove(p.registry);
         // The link sits in the trusted folder but points into the shared one, so the refusal
         // comes from where the link leads.
         fs::create_symlink(p.systemTemp / "registry.conf", p.registry);
     },
     "can be changed by other users"},
    {"a link to a file only its owner writes",
     [](Places& p) {
         writeRegistry(p.base / "real.conf");
         fs::remove(p.registry);
         // A link to a trusted file is read like the file itself, so a link alone is no reason to
         // refuse.
         fs::create_symlink(p.base / "real.conf", p.registry);
     },
     nullptr},
    {"a pipe",
     [](Places& p) {
         fs::remove(p.registry);
         // Mode 0644 gives the pipe the same bits as the trusted file, so only its type gets it
         // refused.
         ASSERT_EQ(::mkfifo(p.registry.c_str(), 0644), 0);
     },
     "not a regular file"},
};

// Lets gtest print a failing case by its description instead of its bytes.
void PrintTo(const Layout& value, std::ostream* out) {
    *out << value.what;
}

class TrustedRegistryTest : public ::testing::TestWithParam<Layout> {
protected:
    test::TempProgramFolder base{test::TempPlace::BuildTree};
    test::TempProgramFolder systemTemp;
};

TEST_P(TrustedRegistryTest, IsReadOnlyWhenNobodyElseCanChangeIt) {
    // Giving a file to another user with chown needs root, so those cases are skipped for other
    // users rather than failed.
    if (GetParam().needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    Places places{base.path(), systemTemp.path(), base.path() / "etc/brisklet/registry.conf"};
    writeRegistry(places.registry);
    GetParam().make(places);
    const MachineRegistry registry(places.registry);

    auto value = registry.readValue(RegistryRoot::LocalMachine,
                                    "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH");
    if (GetParam().refusal == nullptr) {
        ASSERT_TRUE(value.ok()) << value.error().description;
        // Ten bytes: the nine of the path and a terminating NUL, so the read value keeps its
        // terminator.
        EXPECT_EQ(value->data, std::string("/bin/true", 10));
        return;
    }
    ASSERT_FALSE(value.ok());
    // Every refusal must say it is not trusted and also name its own reason.
    EXPECT_NE(value.error().description.find("is not trusted"), std::string::npos);
    EXPECT_NE(value.error().description.find(GetParam().refusal), std::string::npos)
        << value.error().description;
    std::string keyVal = "before";
    // keyValue reports the refusal as false and clears the output, so a caller cannot use a value
    // left from before.
    EXPECT_FALSE(registry.keyValue(RegistryRoot::LocalMachine,
                                   "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", keyVal));
    EXPECT_EQ(keyVal, "");
}

INSTANTIATE_TEST_SUITE_P(Layouts, TrustedRegistryTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // description goes through caseName with the case's index.
                             return test::caseName(info.index, info.param.what);
                         });

} // namespace
