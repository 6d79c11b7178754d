// The native messaging host as the browser runs it: a real process fed framed messages on its
// standard input, beside a stand-in `brisklet` that records the arguments it was started with.
#include "support/NativeHost.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace brisklet;
using brisklet::test::frame;
using brisklet::test::HostProcess;
using brisklet::test::HostRun;

namespace {

// Processes whose parent is pid, ended ones included.
std::vector<pid_t> childrenOf(pid_t pid) {
    // Reads /proc/PID/stat for every entry. Entries that are not processes, or that end before
    // they are read, give no line and are skipped.
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        // The command name in parentheses can hold spaces or ')', so the fields are read after the
        // last ')': first the state, then the parent's pid. Ended children that were not waited
        // for still have a stat file, so they are listed too.
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == pid)
            children.push_back(std::stoi(entry.path().filename().string()));
    }
    return children;
}

std::string request(std::string_view address, std::string_view mode) {
    return R"({"address":")" + std::string(address) + R"(","mode":")" + std::string(mode) + "\"}";
}

// Shared by the host tests: runs the host through standIn and reads the lines that the started
// programs recorded.
class HostFixture {
protected:
    // All lines the stand-in wrote, once every program the runs so far started has ended.
    std::vector<std::string> recordedWhenAllEnded() {
        // A program still running fails this check, since it could add lines after they are taken.
        EXPECT_TRUE(standIn.allStartedEnded()) << "a started program is still running";
        return standIn.recorded();
    }

    HostRun run(const std::string& input) { return standIn.run(input); }

    test::StandInHost standIn;
};

// A message of exactly `size` bytes asking for `address` in the "AI" mode.
std::string requestOfSize(std::string_view address, std::size_t size) {
    const std::string start = R"({"address":")" + std::string(address) + R"(","mode":"AI","pad":")";
    const std::string end = "\"}";
    // The padding fills the rest, so the result is exactly size bytes; size must be at least the
    // length of start plus end.
    return start + std::string(size - start.size() - end.size(), 'x') + end;
}

struct BadInput {
    const char* name;
    std::string input;
    std::string error; // part of the reply's error text
};

// The host's size limit: a message of exactly this many bytes is accepted, and one byte more is
// refused.
constexpr std::uint32_t k64Mebibytes = 64 * 1024 * 1024;

const BadInput kBadInputs[] = {
    {"CutShortLength", std::string("\x05\x00", 2), "length is cut short"},
    {"LengthLargerThanWhatFollows", frame(request("http://h/a.jpg", "AI"), 100),
     "shorter than its length says"},
    // Refused on the length alone: what follows is never read.
    {"SeventyMebibytes", frame("", 70 * 1024 * 1024), "larger than 67108864 bytes"},
    {"OneByteOver64Mebibytes", frame("", k64Mebibytes + 1), "larger than 67108864 bytes"},
    {"InvalidJson", frame(R"({"address":"http://h/a.jpg","mode":"AI")"), "not a JSON object"},
    {"TrailingText", frame(request("http://h/a.jpg", "AI") + "x"), "not a JSON object"},
    {"NotAnObject", frame(R"(["http://h/a.jpg AI"])"), "not a JSON object"},
    {"NamedTwice", frame(R"({"address":"http://h/a.jpg","mode":"AI","mode":"XX"})"),
     "not a JSON object"},
    {"DeepNesting",
     frame(R"({"address":"http://h/a.jpg","mode":"AI","x":)" + std::string(100, '[') +
           std::string(100, ']') + "}"),
     "not a JSON object"},
    {"NotUtf8", frame(request("http://h/\xff.jpg", "AI")), "not UTF-8"},
    {"LoneSurrogate", frame(request("http://h/\\ud800.jpg", "AI")), "not a JSON object"},
    {"UnknownMode", frame(request("http://h/a.jpg", "XX")), "mode must be AI, FA or IV"},
    {"LowerCaseMode", frame(request("http://h/a.jpg", "ai")), "mode must be AI, FA or IV"},
    {"ModeNotAString", frame(R"({"address":"http://h/a.jpg","mode":1})"), "mode must be"},
    {"NoAddress", frame(R"({"mode":"AI"})"), "has no address"},
    {"JavascriptAddress", frame(request("javascript:alert(1)", "AI")), "only http, https and file"},
    {"DataAddress", frame(request("data:image/png;base64,AAAA", "AI")),
     "only http, https and file"},
    {"SchemeAlone", frame(request("http://", "AI")), "only http, https and file"},
    {"LineBreak", frame(request("http://h/a.jpg\\n/b.jpg", "AI")), "line break"},
    {"CarriageReturn", frame(request("http://h/a.jpg\\r", "IV")), "line break"},
    {"NextLine", frame(request("http://h/a\\u0085b.jpg", "AI")), "line break"},
    {"LineSeparator",
     frame(request("http://h/a\xE2\x80\xA8"
                   "b.jpg",
                   "FA")),
     "line break"},
    {"ParagraphSeparator", frame(request("http://h/a\\u2029b.jpg", "IV")), "line break"},
    {"RightToLeftOverride", frame(request("http://h/\\u202egnp.exe", "AI")), "line break"},
    {"IsolatedText", frame(request("http://h/\\u2067x\\u2069.jpg", "FA")), "line break"},
    {"FtpAddress", frame(request("ftp://h/a.jpg", "FA")), "only http, https and file"},
    {"AddressOf64K", frame(request("http://h/" + std::string(64 * 1024 - 9, 'a'), "AI")),
     "too long"},
};

void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.name;
}

class HostRefusesTest : public HostFixture, public ::testing::TestWithParam<BadInput> {};

// Exactly one reply is expected for each bad input: an object with ok false and an error string.
TEST_P(HostRefusesTest, RepliesWithAnErrorAndStartsNothing) {
    const auto refused = run(GetParam().input);
    ASSERT_EQ(refused.replies.size(), 1u);
    EXPECT_TRUE(refused.replies[0].starts_with(R"({"ok":false,"error":")")) << refused.replies[0];
    EXPECT_NE(refused.replies[0].find(GetParam().error), std::string::npos) << refused.replies[0];

    // A good message after it is the only thing the stand-in ever records.
    ASSERT_EQ(run(frame(request("http://h/good.jpg", "AI"))).replies,
              std::vector<std::string>{R"({"ok":true})"});
    EXPECT_EQ(recordedWhenAllEnded(), std::vector<std::string>{"1|http://h/good.jpg AI"});
}

INSTANTIATE_TEST_SUITE_P(BadInputs, HostRefusesTest, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

struct GoodInput {
    const char* name;
    std::string message;
    std::string argument;
};

// The argument is the trimmed, decoded address, one blank and the mode. The address keeps its
// letter case, and shell characters arrive as plain text. The longest accepted address is 9 +
// 65526 = 65535 bytes.
const GoodInput kGoodInputs[] = {
    {"SlideShow", request("http://h/a.jpg", "AI"), "http://h/a.jpg AI"},
    {"Album", request("HTTPS://h/b.png", "FA"), "HTTPS://h/b.png FA"},
    {"PageView", request("file:///home/u/page.html", "IV"), "file:///home/u/page.html IV"},
    {"ShellCharactersStayText", request(R"(http://h/a b\"$(id)`id`;&|*.jpg)", "AI"),
     R"(http://h/a b"$(id)`id`;&|*.jpg AI)"},
    {"EscapedUnicode", request(R"(http://h/\u00e9\ud83d\ude00\/.jpg)", "AI"),
     "http://h/\xc3\xa9\xf0\x9f\x98\x80/.jpg AI"},
    {"MembersInAnyOrderWithOthers",
     R"( { "mode" : "FA", "extra": {"n": [1, -2.5e3, true, null]}, "address": "http://h/c.gif" } )",
     "http://h/c.gif FA"},
    {"BlanksAroundTheAddressAreTrimmedAsBriskletTrimsThem",
     request(R"(  https://h/p.htm  \u0020)", "IV"), "https://h/p.htm IV"},
    {"LongestAddress", request("http://h/" + std::string(64 * 1024 - 10, 'a'), "AI"),
     "http://h/" + std::string(64 * 1024 - 10, 'a') + " AI"},
    {"MessageOfExactly64Mebibytes", requestOfSize("http://h/a.jpg", k64Mebibytes),
     "http://h/a.jpg AI"},
};

void PrintTo(const GoodInput& input, std::ostream* out) {
    *out << input.name;
}

class HostStartsTest : public HostFixture, public ::testing::TestWithParam<GoodInput> {};

TEST_P(HostStartsTest, StartsBriskletWithAddressBlankMode) {
    const auto started = run(frame(GetParam().message));
    EXPECT_EQ(started.exitCode, 0);
    EXPECT_EQ(started.replies, std::vector<std::string>{R"({"ok":true})"});
    EXPECT_EQ(recordedWhenAllEnded(), std::vector<std::string>{"1|" + GetParam().argument});
}

INSTANTIATE_TEST_SUITE_P(GoodInputs, HostStartsTest, ::testing::ValuesIn(kGoodInputs),
                         [](const auto& info) { return std::string(info.param.name); });

class HostTest : public HostFixture, public ::testing::Test {};

// Three messages arrive on one input. The middle one is refused, and the others still get ok
// replies, in order.
TEST_F(HostTest, AnswersEachMessageOfAConnection) {
    const auto run2 =
        run(frame(request("http://h/1.jpg", "AI")) + frame(request("javascript:x", "AI")) +
            frame(request("http://h/2.jpg", "AI")));
    EXPECT_EQ(run2.exitCode, 0);
    ASSERT_EQ(run2.replies.size(), 3u);
    EXPECT_EQ(run2.replies[0], R"({"ok":true})");
    EXPECT_TRUE(run2.replies[1].starts_with(R"({"ok":false)"));
    EXPECT_EQ(run2.replies[2], R"({"ok":true})");
    auto lines = recordedWhenAllEnded();
    // Sorted because the two started programs may write their lines in either order.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"1|http://h/1.jpg AI", "1|http://h/2.jpg AI"}));
}

TEST_F(HostTest, LeavesNoEndedProgramBehindWhileConnected) {
    // The host process is kept open across the checks, so it is examined while it still waits for
    // input.
    HostProcess connection(standIn.host());
    connection.write(frame(request("http://h/a.jpg", "AI")));
    EXPECT_EQ(connection.readReply(), R"({"ok":true})");
    ASSERT_EQ(standIn.recorded(1).size(), 1u);
    // A started program that ended unwaited-for would stay listed as the host's child.
    EXPECT_TRUE(test::eventually([&] { return childrenOf(connection.pid()).empty(); }));
    // Closing standard input ends the connection, after which the host must exit with 0.
    connection.closeInput();
    EXPECT_EQ(connection.wait(), 0);
}

class HostCannotStartTest : public HostFixture, public ::testing::TestWithParam<bool> {};

TEST_P(HostCannotStartTest, BriskletThatCannotRunIsReported) {
    // The true case deletes the program. The false case leaves it in place with only read and
    // write permission for the owner, so it cannot be executed.
    if (GetParam())
        std::filesystem::remove(standIn.standIn());
    else
        std::filesystem::permissions(standIn.standIn(), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_write);
    const auto failed = run(frame(request("http://h/a.jpg", "AI")));
    ASSERT_EQ(failed.replies.size(), 1u);
    EXPECT_TRUE(failed.replies[0].starts_with(R"({"ok":false,"error":")"));
    EXPECT_NE(failed.replies[0].find("cannot be started"), std::string::npos) << failed.replies[0];
    // Neither case may record a line, since the program never ran.
    EXPECT_TRUE(recordedWhenAllEnded().empty());
}

INSTANTIATE_TEST_SUITE_P(Brisklet, HostCannotStartTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Missing" : "NotExecutable");
});

// No input at all is a closed connection: the host exits with 0 without replying.
TEST_F(HostTest, EmptyInputEndsQuietly) {
    const auto ended = run("");
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_TRUE(ended.replies.empty());
}

} // namespace
