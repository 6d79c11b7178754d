// The page view from the browser extension: its message brings the page as read in the
// browser. The host, a real process fed framed messages, checks the snapshot as hostile input,
// hands it over in a private file and starts a stand-in `brisklet` with the option naming it.
#include "support/NativeHost.h"
#include "support/ScopedEnvironment.h"
#include "support/TempProgramFolder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace brisklet;
using brisklet::test::frame;

namespace {

// The address a page view message names unless a case gives another; expectHandedOver expects the
// third argument to be this address followed by " IV".
const std::string kPage = "http://h/page.html";

// A snapshot as the document snapshot script gives it.
const std::string kSnapshot =
    R"({"url":"http://h/page.html","images":[)"
    R"({"src":"http://h/0.gif","width":90,"height":100,"failed":false,"fileSize":34},)"
    R"({"src":"http://h/1.gif","width":110,"height":115,"failed":true,"fileSize":null}],)"
    R"("allLength":12,"embedSources":["http://h/e.swf"],"iframeSources":["http://h/f.html"]})";

// kSnapshot as the script gives it with the page's candidates: one found, one still unknown.
const std::string kCandidates =
    R"("candidates":[{"src":"http://h/0.gif","kind":"page","width":90,"height":100,)"
    R"("naturalWidth":300,"naturalHeight":200,"fileSize":34},)"
    R"({"src":"http://h/big.jpg","kind":"link","width":0,"height":0,"naturalWidth":null,)"
    R"("naturalHeight":null,"fileSize":null}])";
const std::string kSnapshotWithCandidates =
    kSnapshot.substr(0, kSnapshot.size() - 1) + "," + kCandidates + "}";

// The snapshot is spliced in as raw JSON, not as a quoted string, so any text passed becomes the
// snapshot value as it stands; that is how the refusals send "[]", "null", a string or a malformed
// object. Page and mode are not escaped, so callers pass plain values only.
std::string pageViewMessage(const std::string& snapshot, const std::string& page = kPage,
                            const std::string& mode = "IV") {
    return R"({"address":")" + page + R"(","mode":")" + mode + R"(","snapshot":)" + snapshot + "}";
}

// `count` pictures; their addresses padded to `addressSize` bytes when given.
std::string snapshotOf(std::size_t count, std::size_t addressSize = 0) {
    // Each picture gets width i % 500 and file size i * 3, so the numbers vary but stay far below
    // 2^53; e.g. i = 501 gives width 1 and file size 1503.
    std::string pictures;
    for (std::size_t i = 0; i < count; ++i) {
        std::string src = "http://h/" + std::to_string(i) + ".gif";
        if (addressSize > src.size())
            src += "?" + std::string(addressSize - src.size() - 1, 'a');
        // A comma before every picture but the first keeps the list valid JSON.
        pictures += std::string(i == 0 ? "" : ",") + R"({"src":")" + src + R"(","width":)" +
                    std::to_string(i % 500) + R"(,"height":7,"failed":false,"fileSize":)" +
                    std::to_string(i * 3) + "}";
    }
    // allLength stays 5 whatever the count; these cases only need it to be a whole number.
    return R"({"url":"http://h/page.html","images":[)" + pictures +
           R"(],"allLength":5,"embedSources":[],"iframeSources":[]})";
}

// kSnapshot (or `original`) with its first `from` replaced by `to`.
std::function<std::string()> changed(const std::string& from, const std::string& to,
                                     const std::string& original = kSnapshot) {
    // Returns a lambda so the message, which can be large, is built only when its case runs, not
    // while kRefusals is initialised; the strings are captured by value because the parameters are
    // references.
    return [from, to, original] {
        std::string snapshot = original;
        // Only the first occurrence is replaced; a pattern missing from the snapshot throws, so a
        // case whose edit no longer applies fails instead of quietly sending a valid snapshot.
        const auto at = snapshot.find(from);
        if (at == std::string::npos)
            throw std::logic_error("not in the snapshot: " + from);
        return pageViewMessage(snapshot.replace(at, from.size(), to));
    };
}

// For cases that replace the whole snapshot rather than one part of kSnapshot.
std::function<std::string()> message(const std::string& snapshot) {
    return [snapshot] { return pageViewMessage(snapshot); };
}

// Processes the host and the stand-in in folders of the test's own: the runtime folder
// ($XDG_RUNTIME_DIR) and the temporary folder.
class SnapshotHostFixture {
protected:
    // Both folders sit in the test's own program folder; the runtime folder is made owner-only
    // (0700), the one kind UnusableRuntimeFolderTest shows the host keeps.
    SnapshotHostFixture() {
        std::filesystem::create_directories(runtimeFolder());
        std::filesystem::permissions(runtimeFolder(), std::filesystem::perms::owner_all);
        std::filesystem::create_directories(temporaryFolder());
        // Set after the folders exist, so the host started later by standIn finds them in its
        // environment.
        environment.set("XDG_RUNTIME_DIR", runtimeFolder().string());
        environment.set("TMPDIR", temporaryFolder().string());
    }

    std::filesystem::path runtimeFolder() const { return folders.path() / "run"; }
    std::filesystem::path temporaryFolder() const { return folders.path() / "tmp"; }
    // The per-user folder the host is expected to fall back to, named after the effective user id;
    // e.g. uid 1000 gives tmp/brisklet-1000.
    std::filesystem::path ownTemporaryFolder() const {
        return temporaryFolder() / ("brisklet-" + std::to_string(geteuid()));
    }

    // The arguments of each start, once every program started has ended.
    std::vector<std::vector<std::string>> starts() {
        EXPECT_TRUE(standIn.allStartedEnded()) << "a started program is still running";
        std::vector<std::vector<std::string>> all;
        for (const auto& line : standIn.recorded())
            all.push_back(test::standInArguments(line));
        return all;
    }

    // Read in binary mode so the comparison with the snapshot is byte for byte, with no
    // line-ending translation.
    static std::string text(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // The snapshot file of one start: a file of this user's alone, in `folder`, holding
    // `snapshot` exactly.
    static void expectHandedOver(const std::vector<std::string>& arguments,
                                 const std::filesystem::path& folder, const std::string& snapshot,
                                 const std::string& page = kPage) {
        // The command line must be exactly --snapshot, the file, then "address mode" as one
        // argument; the assert stops the checks before indexing past the end.
        ASSERT_EQ(arguments.size(), 3u);
        EXPECT_EQ(arguments[0], "--snapshot");
        EXPECT_EQ(arguments[2], page + " IV");
        const std::filesystem::path file = arguments[1];
        // The file must lie directly in the folder, not in a subfolder of it.
        EXPECT_EQ(file.parent_path(), folder);
        struct stat status {};
        // lstat rather than stat, so a symbolic link at that name is seen as a link and fails
        // S_ISREG instead of being followed.
        ASSERT_EQ(lstat(file.c_str(), &status), 0) << file;
        EXPECT_TRUE(S_ISREG(status.st_mode));
        // 07777 keeps the permission, setuid, setgid and sticky bits, so 0600 allows reading and
        // writing by the owner and nothing else.
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        EXPECT_EQ(status.st_uid, geteuid());
        // EXPECT_TRUE on == rather than EXPECT_EQ, so a failure does not print megabytes of
        // snapshot text.
        EXPECT_TRUE(text(file) == snapshot) << "the file holds another text than the snapshot";
    }

    test::TempProgramFolder folders;
    test::ScopedEnvironment environment;
    test::StandInHost standIn;
};

// One message the host must refuse: name becomes the test name, message is built when the case
// runs, error is a substring the reply must contain.
struct Refusal {
    const char* name;
    std::function<std::string()> message;
    const char* error; // part of the reply's error text
};

// Each case changes one thing in an otherwise accepted snapshot, so the expected error points at
// that change; pictures and candidates are counted from 1. The last three sit one past the bounds
// kHandOvers accepts: 100001 pictures against 100000, an address of 2097153 bytes against 2097152,
// and ten addresses of 7 MiB each, 70 MiB in all, above 67108864 bytes (64 MiB). Width
// 9007199254740992 is 2^53, one past the largest accepted.
const Refusal kRefusals[] = {
    {"WithAnotherMode", [] { return pageViewMessage(kSnapshot, "http://h/a.jpg", "AI"); },
     "goes only with the mode IV"},
    {"NotAnObject", message("[]"), "it is not an object of the expected members"},
    {"Null", message("null"), "it is not an object of the expected members"},
    {"Text", message(R"("{\"url\":\"http://h/page.html\"}")"), "it is not an object"},
    {"UnexpectedMember", changed(R"("allLength":12)", R"("allLength":12,"title":"x")"),
     R"(it has the unexpected member \"title\")"},
    {"MissingMember", changed(R"(,"iframeSources":["http://h/f.html"])", ""),
     R"(it has no member \"iframeSources\")"},
    {"MemberNamedTwice", changed(R"("allLength":12)", R"("allLength":12,"allLength":13)"),
     "it is not an object"},
    {"TrailingComma", changed(R"("allLength":12)", R"("allLength":12,)"), "it is not an object"},
    {"PicturesNotAList", changed(R"("images":[)", R"("images":{},"x":[)"),
     R"(its \"images\" is not a list)"},
    {"PictureNotAnObject", changed(R"("images":[)", R"("images":["http://h/0.gif",)"),
     "picture 1 is not an object of the expected members"},
    {"PictureDeeplyNested",
     changed(R"("images":[)", R"("images":[)" + std::string(40, '[') + std::string(40, ']') + ","),
     "picture 1 is not an object"},
    {"PictureWithAnotherMember", changed(R"("failed":false)", R"("failed":false,"alt":"x")"),
     R"(picture 1 has the unexpected member \"alt\")"},
    {"PictureWithoutFileSize", changed(R"(,"fileSize":34)", ""),
     R"(picture 1 has no member \"fileSize\")"},
    {"AddressAsNumber", changed(R"("src":"http://h/0.gif")", R"("src":0)"),
     R"(picture 1's \"src\" is not text)"},
    {"AddressNull", changed(R"("src":"http://h/1.gif")", R"("src":null)"),
     R"(picture 2's \"src\" is not text)"},
    {"WidthAsText", changed(R"("width":90)", R"("width":"90")"),
     R"(picture 1's \"width\" is not a whole number from 0 to 2^53 - 1)"},
    {"NegativeHeight", changed(R"("height":100)", R"("height":-100)"),
     R"(picture 1's \"height\" is not a whole number)"},
    {"FractionalWidth", changed(R"("width":90)", R"("width":90.5)"),
     R"(picture 1's \"width\" is not a whole number)"},
    {"WidthWithExponent", changed(R"("width":90)", R"("width":9e1)"),
     R"(picture 1's \"width\" is not a whole number)"},
    {"WidthWithLeadingZero", changed(R"("width":90)", R"("width":090)"),
     R"(picture 1's \"width\" is not a whole number)"},
    {"WidthBeyondExactNumbers", changed(R"("width":90)", R"("width":9007199254740992)"),
     R"(picture 1's \"width\" is not a whole number)"},
    {"FileSizeAsText", changed(R"("fileSize":34)", R"("fileSize":"34")"),
     R"(picture 1's \"fileSize\" is not a whole number)"},
    {"FailedAsNumber", changed(R"("failed":false)", R"("failed":0)"),
     R"(picture 1's \"failed\" is not true or false)"},
    {"FailedAsText", changed(R"("failed":true)", R"("failed":"true")"),
     R"(picture 2's \"failed\" is not true or false)"},
    {"PageAddressJavascript",
     changed(R"j("url":"http://h/page.html")j", R"j("url":"javascript:alert(1)")j"),
     "its page address is refused: only http, https and file addresses are accepted"},
    {"PageAddressWithLineBreak",
     changed(R"("url":"http://h/page.html")", R"("url":"http://h/page.html\nx")"),
     "its page address is refused: the address holds a line break"},
    {"PageAddressWithDirectionOverride",
     changed(R"("url":"http://h/page.html")", R"("url":"http://h/\u202elmth.page")"),
     "its page address is refused: the address holds a line break"},
    {"PageAddressAsNumber", changed(R"("url":"http://h/page.html")", R"("url":1)"),
     R"(its \"url\" is not text)"},
    {"AllLengthNull", changed(R"("allLength":12)", R"("allLength":null)"),
     R"(its \"allLength\" is not a whole number)"},
    {"PlayerAddressAsNumber", changed(R"(["http://h/e.swf"])", "[1]"),
     R"(an address in \"embedSources\" is not text)"},
    {"PlayersNotAList", changed(R"(["http://h/f.html"])", R"("http://h/f.html")"),
     R"(its \"iframeSources\" is not a list)"},
    // Built when the case runs: they are large.
    {"CandidateOfNoKind",
     changed(R"("kind":"link")", R"("kind":"script")", kSnapshotWithCandidates),
     R"(candidate 2's \"kind\" names no kind of picture)"},
    {"CandidateWithAnotherMember",
     changed(R"("kind":"page")", R"("kind":"page","alt":"x")", kSnapshotWithCandidates),
     R"(candidate 1 has the unexpected member \"alt\")"},
    {"CandidateNaturalWidthAsText",
     changed(R"("naturalWidth":300)", R"("naturalWidth":"300")", kSnapshotWithCandidates),
     R"(candidate 1's \"naturalWidth\" is not a whole number)"},
    {"CandidatesNotAList",
     changed(R"("candidates":[)", R"("candidates":{},"x":[)", kSnapshotWithCandidates),
     R"(its \"candidates\" is not a list)"},
    {"MorePicturesThanTheBound", [] { return pageViewMessage(snapshotOf(100'001)); },
     "it holds more than 100000 images"},
    {"PictureAddressLongerThanBrowsersKeep",
     [] { return pageViewMessage(snapshotOf(1, 2 * 1024 * 1024 + 1)); },
     R"(picture 1's \"src\" is longer than 2097152 bytes)"},
    {"SeventyMebibytes", [] { return pageViewMessage(snapshotOf(10, 7 * 1024 * 1024)); },
     "larger than 67108864 bytes"},
};

// Gives gtest the case name instead of a byte dump of the struct and its std::function.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

// gtest builds a new fixture for each case, so every case starts with empty folders and a fresh
// environment.
class SnapshotRefusedTest : public SnapshotHostFixture, public ::testing::TestWithParam<Refusal> {};

TEST_P(SnapshotRefusedTest, RepliesWithAnErrorWritesNothingAndStartsNothing) {
    const auto refused = standIn.run(frame(GetParam().message()));
    ASSERT_EQ(refused.replies.size(), 1u);
    // The reply must begin with ok and then error, in that order.
    EXPECT_TRUE(refused.replies[0].starts_with(R"({"ok":false,"error":")")) << refused.replies[0];
    EXPECT_NE(refused.replies[0].find(GetParam().error), std::string::npos) << refused.replies[0];
    // Empty only if the host wrote no file and left no partial one behind.
    EXPECT_TRUE(std::filesystem::is_empty(runtimeFolder()));
    EXPECT_TRUE(starts().empty());
}

// Names cases after their Refusal name, so names must be unique and valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Snapshots, SnapshotRefusedTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

struct HandOver {
    const char* name;
    std::function<std::string()> snapshot;
};

// The accepted side of the bounds the refusals pass by one: exactly 100000 pictures, and an
// address of exactly 2097152 bytes.
const HandOver kHandOvers[] = {
    {"AsTheScriptGivesIt", [] { return kSnapshot; }},
    {"WithTheCandidates", [] { return kSnapshotWithCandidates; }},
    {"TwentyThousandPictures", [] { return snapshotOf(20'000); }},
    {"AsManyPicturesAsTheBound", [] { return snapshotOf(100'000); }},
    {"PictureAddressAsLongAsBrowsersKeep", [] { return snapshotOf(2, 2 * 1024 * 1024); }},
    // Addresses inside the page are the album's to escape, as those of any page.
    {"HostileAddressesInsideThePage",
     [] {
         return std::string(R"({"url":"http://h/page.html","images":[)") +
                R"j({"src":"http://h/a\"b.gif\" onerror=\"alert(1)","width":1,"height":2,)j"
                R"("failed":false,"fileSize":3},)"
                R"j({"src":"http://h/<script>alert(1)</script>.gif","width":1,"height":2,)j"
                R"("failed":false,"fileSize":null},)"
                R"j({"src":"javascript:alert(1)","width":0,"height":0,"failed":true,)j"
                R"("fileSize":null},)"
                R"({"src":"http://h/a\nb\r\u0000.gif","width":1,"height":1,"failed":false,)"
                R"("fileSize":0},)"
                R"({"src":"","width":0,"height":0,"failed":false,"fileSize":null},)"
                R"({"src":"data:image/gif;base64,R0lGODlhAQABAAAAACw=","width":1,"height":1,)"
                R"("failed":false,"fileSize":null}],"allLength":40,)"
                R"j("embedSources":["javascript:alert(2)","http://h/\"><b>"],)j"
                R"("iframeSources":["http://h/\n<"]})";
     }},
    {"BlanksAndEscapesAsSent",
     [] {
         return std::string("{ \"url\" : \"http:\\/\\/h\\/page.html\",\n\t\"images\" : [ {\"src\":"
                            "\"http://h/\\u00e9\\ud83d\\ude00.gif\", \"width\":1,\"height\":1,"
                            "\"failed\":false,\"fileSize\":9007199254740991} ],\r\n\"allLength\""
                            ":0,\"embedSources\":[ ],\"iframeSources\":[]\n}");
     }},
};

void PrintTo(const HandOver& handOver, std::ostream* out) {
    *out << handOver.name;
}

class SnapshotHandedOverTest : public SnapshotHostFixture,
                               public ::testing::TestWithParam<HandOver> {};

TEST_P(SnapshotHandedOverTest, InAPrivateFileNamedBeforeTheAddressAndMode) {
    // Built once so the very same text is sent and then compared with the file.
    const std::string snapshot = GetParam().snapshot();
    const auto started = standIn.run(frame(pageViewMessage(snapshot)));
    EXPECT_EQ(started.exitCode, 0);
    // Exactly one reply, {"ok":true}, with nothing else in it.
    EXPECT_EQ(started.replies, std::vector<std::string>{R"({"ok":true})"});
    const auto all = starts();
    ASSERT_EQ(all.size(), 1u);
    expectHandedOver(all[0], runtimeFolder(), snapshot);
}

INSTANTIATE_TEST_SUITE_P(Snapshots, SnapshotHandedOverTest, ::testing::ValuesIn(kHandOvers),
                         [](const auto& info) { return std::string(info.param.name); });

// A runtime folder that is not this user's alone is passed over for a folder of this user's own
// in the temporary folder.
struct RuntimeFolder {
    const char* name;
    // Returns the XDG_RUNTIME_DIR value, nullopt meaning unset; made is the test's folder, where a
    // case can create what it names.
    std::function<std::optional<std::string>(const std::filesystem::path& made)> value;
};

// Unset, empty, relative, missing, readable by group and others (0755), or a symbolic link, even
// to an owner-only folder: each must be passed over.
const RuntimeFolder kUnusableRuntimeFolders[] = {
    {"Unset", [](const auto&) { return std::nullopt; }},
    {"Empty", [](const auto&) { return std::string(); }},
    {"Relative", [](const auto&) { return std::string("run"); }},
    {"Missing", [](const auto& made) { return (made / "missing").string(); }},
    {"OpenToOthers",
     [](const auto& made) {
         std::filesystem::create_directory(made / "open");
         std::filesystem::permissions(made / "open", std::filesystem::perms::owner_all |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::group_exec |
                                                         std::filesystem::perms::others_read |
                                                         std::filesystem::perms::others_exec);
         return (made / "open").string();
     }},
    {"ALinkToAPrivateFolder",
     [](const auto& made) {
         std::filesystem::create_directory(made / "private");
         std::filesystem::permissions(made / "private", std::filesystem::perms::owner_all);
         // The folder it points to would be accepted, so this case rests only on the name being a
         // link.
         std::filesystem::create_directory_symlink(made / "private", made / "link");
         return (made / "link").string();
     }},
};

void PrintTo(const RuntimeFolder& folder, std::ostream* out) {
    *out << folder.name;
}

class UnusableRuntimeFolderTest : public SnapshotHostFixture,
                                  public ::testing::TestWithParam<RuntimeFolder> {};

TEST_P(UnusableRuntimeFolderTest, GivesWayToAPrivateFolderInTheTemporaryFolder) {
    // Replaces the runtime folder the fixture set; TMPDIR still points at the fixture's temporary
    // folder.
    environment.set("XDG_RUNTIME_DIR", GetParam().value(folders.path()));
    ASSERT_EQ(standIn.run(frame(pageViewMessage(kSnapshot))).replies,
              std::vector<std::string>{R"({"ok":true})"});
    const auto all = starts();
    ASSERT_EQ(all.size(), 1u);
    // The file must land in brisklet-<uid> under TMPDIR instead.
    expectHandedOver(all[0], ownTemporaryFolder(), kSnapshot);
    struct stat status {};
    // The host must have made that folder itself, as a real directory with mode 0700.
    ASSERT_EQ(lstat(ownTemporaryFolder().c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0700u);
}

INSTANTIATE_TEST_SUITE_P(RuntimeFolders, UnusableRuntimeFolderTest,
                         ::testing::ValuesIn(kUnusableRuntimeFolders),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder in the temporary folder is used only when it is this user's alone: one that
// someone else made first, as a link or open to others, is refused, never written into.
struct TakenFolder {
    const char* name;
    // Creates something at folder, the per-user name, before the host runs; made is where any
    // other folder goes.
    std::function<void(const std::filesystem::path& folder, const std::filesystem::path& made)>
        make;
};

const TakenFolder kTakenFolders[] = {
    {"ALinkToAPrivateFolder",
     [](const auto& folder, const auto& made) {
         std::filesystem::create_directory(made / "elsewhere");
         std::filesystem::permissions(made / "elsewhere", std::filesystem::perms::owner_all);
         // The target is owner-only, so only the link itself makes the name unusable.
         std::filesystem::create_directory_symlink(made / "elsewhere", folder);
     }},
    {"OpenToOthers",
     [](const auto& folder, const auto&) {
         std::filesystem::create_directory(folder);
         // perms::all is 0777: read, write and search for everyone.
         std::filesystem::permissions(folder, std::filesystem::perms::all);
     }},
    {"AFile", [](const auto& folder, const auto&) { std::ofstream(folder) << "x"; }},
};

void PrintTo(const TakenFolder& folder, std::ostream* out) {
    *out << folder.name;
}

class TakenTemporaryFolderTest : public SnapshotHostFixture,
                                 public ::testing::TestWithParam<TakenFolder> {};

TEST_P(TakenTemporaryFolderTest, IsRefusedAndNothingStarts) {
    // With no runtime folder the temporary folder is the only choice, so refusing it must refuse
    // the whole request.
    environment.set("XDG_RUNTIME_DIR", std::nullopt);
    GetParam().make(ownTemporaryFolder(), folders.path());
    const auto refused = standIn.run(frame(pageViewMessage(kSnapshot)));
    ASSERT_EQ(refused.replies.size(), 1u);
    EXPECT_NE(refused.replies[0].find("the page's snapshot cannot be written to"),
              std::string::npos)
        << refused.replies[0];
    EXPECT_TRUE(starts().empty());
    // In the link case nothing may be written through the link; in the others "elsewhere" does not
    // exist and the check passes.
    const auto linkedTo = folders.path() / "elsewhere";
    EXPECT_TRUE(!std::filesystem::exists(linkedTo) || std::filesystem::is_empty(linkedTo));
}

INSTANTIATE_TEST_SUITE_P(TemporaryFolders, TakenTemporaryFolderTest,
                         ::testing::ValuesIn(kTakenFolders),
                         [](const auto& info) { return std::string(info.param.name); });

class SnapshotHostTest : public SnapshotHostFixture, public ::testing::Test {};

TEST_F(SnapshotHostTest, AnotherUsersFolderInTheTemporaryFolderIsRefused) {
    // Changing a folder's owner to another user needs root.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a folder of another user's";
    environment.set("XDG_RUNTIME_DIR", std::nullopt);
    std::filesystem::create_directory(ownTemporaryFolder());
    std::filesystem::permissions(ownTemporaryFolder(), std::filesystem::perms::owner_all);
    // The folder keeps mode 0700, so its owner alone is what makes it unusable.
    ASSERT_EQ(chown(ownTemporaryFolder().c_str(), 65534, 65534), 0);
    const auto refused = standIn.run(frame(pageViewMessage(kSnapshot)));
    ASSERT_EQ(refused.replies.size(), 1u);
    EXPECT_NE(refused.replies[0].find("is not this user's alone"), std::string::npos)
        << refused.replies[0];
    // The host must not have written anything into the other user's folder.
    EXPECT_TRUE(std::filesystem::is_empty(ownTemporaryFolder()));
    EXPECT_TRUE(starts().empty());
}

// Whatever the browser's umask, the file is one Brisklet reads: open to the user alone, and
// to be read.
TEST_F(SnapshotHostTest, TheFileIsTheUsersToReadWhateverTheUmask) {
    // Mask 0277 would clear the owner's write bit and every group and other bit of created files;
    // expectHandedOver still demands exactly 0600. The umask is process-wide, so it is restored
    // before any check can stop the test.
    const mode_t before = umask(0277);
    const auto started = standIn.run(frame(pageViewMessage(kSnapshot)));
    umask(before);
    ASSERT_EQ(started.replies, std::vector<std::string>{R"({"ok":true})"});
    const auto all = starts();
    ASSERT_EQ(all.size(), 1u);
    expectHandedOver(all[0], runtimeFolder(), kSnapshot);
}

// Two entries clicked at once on two pages: two files of their own, each with its page.
TEST_F(SnapshotHostTest, TwoPagesAtOnceGetAFileEach) {
    const std::string first = snapshotOf(3);
    std::string second = snapshotOf(5);
    // The second snapshot's url is changed so that each file can be matched with its own page; 9
    // is the length of "page.html".
    second.replace(second.find("page.html"), 9, "other.html");
    // Runs at the same time as the run below; joined before the starts are read.
    std::thread other([&] {
        EXPECT_EQ(standIn.run(frame(pageViewMessage(second, "http://h/other.html"))).replies,
                  std::vector<std::string>{R"({"ok":true})"});
    });
    EXPECT_EQ(standIn.run(frame(pageViewMessage(first))).replies,
              std::vector<std::string>{R"({"ok":true})"});
    other.join();

    const auto all = starts();
    ASSERT_EQ(all.size(), 2u);
    for (const auto& arguments : all) {
        // Starts may be recorded in either order, so each is matched to its message by its address
        // argument.
        const bool isFirst = arguments.size() == 3 && arguments[2] == kPage + " IV";
        expectHandedOver(arguments, runtimeFolder(), isFirst ? first : second,
                         isFirst ? kPage : "http://h/other.html");
    }
    // The two runs must not share one file name.
    EXPECT_NE(all[0].at(1), all[1].at(1));
}

} // namespace
