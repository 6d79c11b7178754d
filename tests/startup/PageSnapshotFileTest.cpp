// The file in which the browser's host leaves a page's snapshot: read once, then removed; a
// file put in its place that the host could not have made is refused and left alone.
#include "startup/PageSnapshotFile.h"

#include "support/TempProgramFolder.h"

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brisklet;

namespace {

namespace fs = std::filesystem;

// The snapshot text that every private file here holds; IsReadThenRemoved checks that the taken
// text equals it exactly.
constexpr const char* kSnapshot = R"({"url":"http://h/p.html","images":[]})";

// Writes the text, then sets the mode to owner read and write only (0600). OpenToOthers and
// ReadOnly start from this mode and change one permission.
void writePrivate(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

class PageSnapshotFileTest : public ::testing::Test {
protected:
    // A fixed name inside the temporary folder. elsewhere() sits in the same folder, so a hard
    // link to it can be made and a link to it can point at a real file or at nothing.
    fs::path file() const { return folder.path() / "brisklet-snapshot-0123456789abcdef.json"; }
    fs::path elsewhere() const { return folder.path() / "elsewhere.json"; }

    test::TempProgramFolder folder;
};

// A successful take returns the whole content and also deletes the file.
TEST_F(PageSnapshotFileTest, IsReadThenRemoved) {
    writePrivate(file(), kSnapshot);
    const auto taken = takePageSnapshotFile(file());
    ASSERT_TRUE(taken.ok()) << taken.error().description;
    EXPECT_EQ(*taken, kSnapshot);
    EXPECT_FALSE(fs::exists(file()));
}

// 64 * 1024 * 1024 = 67108864 bytes. resize_file pads the empty file with zero bytes up to that
// size, and a file of exactly that size must still be read in full. OneByteOverTheLargestMessage
// checks 67108865, which is refused.
TEST_F(PageSnapshotFileTest, AsLargeAsTheLargestMessageIsRead) {
    writePrivate(file(), "");
    fs::resize_file(file(), 64 * 1024 * 1024);
    const auto taken = takePageSnapshotFile(file());
    ASSERT_TRUE(taken.ok()) << taken.error().description;
    EXPECT_EQ(taken->size(), 64u * 1024 * 1024);
}

// name labels the case in test output. reason is the text the error must give after the path.
struct Refusal {
    const char* name;
    // Puts something in the place of the file; false when this user cannot.
    std::function<bool(const fs::path& file, const fs::path& elsewhere)> make;
    const char* reason;
};

// Each entry puts one kind of object at the snapshot path. The parameterised test expects every
// one of them to be refused.
const Refusal kRefusals[] = {
    {"LinkToAPrivateFile",
     [](const auto& file, const auto& elsewhere) {
         writePrivate(elsewhere, kSnapshot);
         fs::create_symlink(elsewhere, file);
         return true;
     },
     "it is a link"},
    {"LinkToNothing",
     [](const auto& file, const auto& elsewhere) {
         fs::create_symlink(elsewhere, file);
         return true;
     },
     "it is a link"},
    {"AnotherUsersFile",
     [](const auto& file, const auto&) {
         writePrivate(file, kSnapshot);
         // Only root can hand a file to another owner. For any other user this returns false and
         // the case is skipped; a failed chown skips it too.
         return geteuid() == 0 && chown(file.c_str(), 65534, 65534) == 0;
     },
     "it belongs to another user"},
    {"OpenToOthers",
     [](const auto& file, const auto&) {
         writePrivate(file, kSnapshot);
         // Adding read for others turns 0600 into 0604.
         fs::permissions(file, fs::perms::others_read, fs::perm_options::add);
         return true;
     },
     "it is not open to you alone (0600)"},
    {"ReadOnly",
     [](const auto& file, const auto&) {
         writePrivate(file, kSnapshot);
         // Mode 0400 lacks owner write, so it gets the same reason as a file open to others.
         fs::permissions(file, fs::perms::owner_read);
         return true;
     },
     "it is not open to you alone (0600)"},
    {"HardLinkToAPrivateFile",
     [](const auto& file, const auto& elsewhere) {
         writePrivate(elsewhere, kSnapshot);
         // Both names now refer to one file with a link count of two.
         fs::create_hard_link(elsewhere, file);
         return true;
     },
     "it has other names (hard links)"},
    {"Pipe", [](const auto& file, const auto&) { return mkfifo(file.c_str(), 0600) == 0; },
     "it is not a regular file"},
    {"Folder",
     [](const auto& file, const auto&) {
         // A directory with the same mode a valid file would have, so only its type is wrong.
         fs::create_directory(file);
         fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
         return true;
     },
     "it is not a regular file"},
    {"OneByteOverTheLargestMessage",
     [](const auto& file, const auto&) {
         writePrivate(file, "");
         // One byte past the 67108864 accepted in AsLargeAsTheLargestMessageIsRead.
         fs::resize_file(file, 64 * 1024 * 1024 + 1);
         return true;
     },
     "it is larger than 67108864 bytes"},
    {"Missing", [](const auto&, const auto&) { return true; }, "No such file or directory"},
};

// Lets gtest print a case by its name instead of by the struct's raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class RefusedPageSnapshotFileTest : public PageSnapshotFileTest,
                                    public ::testing::WithParamInterface<Refusal> {};

// A make() that cannot build its case skips the test instead of failing it. The error text must
// match exactly, and the path must look the same before and after: a refused object stays, and a
// missing one is not created.
TEST_P(RefusedPageSnapshotFileTest, IsNotReadAndLeftWhereItIs) {
    if (!GetParam().make(file(), elsewhere()))
        GTEST_SKIP() << "this user cannot make it";
    // symlink_status does not follow the link, so LinkToNothing counts as present even though its
    // target is missing.
    const bool present = fs::exists(fs::symlink_status(file()));
    const auto taken = takePageSnapshotFile(file());
    ASSERT_FALSE(taken.ok());
    EXPECT_EQ(taken.error().description, "Brisklet cannot show the page from \"" + file().string() +
                                             "\": " + GetParam().reason + ".");
    EXPECT_EQ(fs::exists(fs::symlink_status(file())), present);
}

// Case names come from Refusal::name, e.g. the Pipe case ends in ".../Pipe".
INSTANTIATE_TEST_SUITE_P(InThePlaceOfTheFile, RefusedPageSnapshotFileTest,
                         ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
