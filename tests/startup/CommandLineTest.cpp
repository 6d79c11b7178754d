/*
 * Checks two layers of command-line reading. parseCommandLine splits one command string into a
 * LaunchMode and an address. readProgramArguments takes argv, pulls out the "--" options such as
 * --snapshot, joins the other arguments with one blank and hands the result to the same grammar.
 * Accepted cases compare the mode and the address. Refused cases look for a fragment of the error
 * description. Each case is named through test::caseName from its row and its command.
 */
#include "startup/CommandLine.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace brisklet;

namespace {

struct Case {
    const char* command;
    LaunchMode mode;
    const char* pageUrl;
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, ReadsModeAndAddress) {
    auto parsed = parseCommandLine(GetParam().command);
    ASSERT_TRUE(parsed.ok()) << parsed.error().description;
    EXPECT_EQ(parsed->mode, GetParam().mode);
    EXPECT_EQ(parsed->pageUrl, GetParam().pageUrl);
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, CommandLineTest,
    ::testing::Values(
        Case{"", LaunchMode::PlainStart, ""}, Case{"    ", LaunchMode::PlainStart, ""},
        Case{"http://host/a.jpg AI", LaunchMode::AddToImageList, "http://host/a.jpg"},
        Case{"HTTPS://host/a.jpg AI", LaunchMode::AddToImageList, "HTTPS://host/a.jpg"},
        Case{"file:///home/u/a.jpg FA", LaunchMode::AddToAlbum, "file:///home/u/a.jpg"},
        Case{"  http://host/a.jpg   AI", LaunchMode::AddToImageList, "http://host/a.jpg"},
        Case{"http://host/a.jpg FA", LaunchMode::AddToAlbum, "http://host/a.jpg"},
        Case{"http://host/dir/page.html IV", LaunchMode::PageView, "host/dir/page.html"},
        Case{"file:///C:/dir/page.html IV", LaunchMode::PageView, "C:/dir/page.html"},
        Case{"file://C:\\My Files\\a.html IV", LaunchMode::PageView, "C:\\My Files\\a.html"},
        Case{"http://a//b//c IV", LaunchMode::PageView, "c"},
        Case{"page   IV", LaunchMode::PageView, "page"},
        Case{"pageXIV", LaunchMode::PageView, "page"},
        Case{"http://host/a b.jpg AI", LaunchMode::AddToImageList, "http://host/a b.jpg"},
        // The character before the mode goes whole, however many bytes it takes.
        Case{"http://h/page\xC3\xA9"
             "AI",
             LaunchMode::AddToImageList, "http://h/page"},
        Case{"http://h/p\xE2\x82\xACIV", LaunchMode::PageView, "h/p"},
        // The page view takes any address, as the browser names its pages.
        Case{"hello world IV", LaunchMode::PageView, "hello world"},
        Case{"javascript:alert(1) IV", LaunchMode::PageView, "javascript:alert(1)"},
        Case{"http://h/\xC3\xA9t\xC3\xA9.jpg \xF0\x9F\x98\x80"
             "FA",
             LaunchMode::AddToAlbum, "http://h/\xC3\xA9t\xC3\xA9.jpg"}),
    [](const auto& info) { return test::caseName(info.index, info.param.command); });

// These are only fragments of the full descriptions, since NamesTheProblem searches for them with
// find.
constexpr const char* kWebOrFileOnly =
    "cannot be collected: only http, https and file addresses are accepted with";
constexpr const char* kNoMode = "does not end in a mode";

// command is a std::string rather than a const char* so that one case can carry an embedded NUL
// byte.
struct Refusal {
    std::string command;
    const char* problem; // what the message names
};

// Prints only the command, through gtest's own printer, so failing cases show the command rather
// than the raw bytes of the struct.
void PrintTo(const Refusal& value, std::ostream* out) {
    *out << ::testing::PrintToString(value.command);
}

class RefusedCommandLine : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedCommandLine, NamesTheProblem) {
    auto parsed = parseCommandLine(GetParam().command);
    // gtest evaluates the streamed message only when the assertion fails, that is when parsing
    // succeeded, so parsed->pageUrl is read only when a value exists.
    ASSERT_FALSE(parsed.ok()) << "read as address \"" << parsed->pageUrl << '"';
    EXPECT_NE(parsed.error().description.find(GetParam().problem), std::string::npos)
        << parsed.error().description;
}

// The groups are: no address left once the mode and the character before it are cut; bytes that
// are not valid UTF-8; control and line-break characters, including several multi-byte ones; AI
// and FA with anything but an http, https or file address that has more after its slashes; and
// endings that are not an exact upper-case mode, including one with a trailing blank.
INSTANTIATE_TEST_SUITE_P(
    Addresses, RefusedCommandLine,
    ::testing::Values(
        Refusal{" AI", "names no address before its mode \"AI\""},
        Refusal{"    FA", "names no address before its mode \"FA\""},
        Refusal{" IV", "names no address before its mode \"IV\""},
        Refusal{"\xC3\xA9"
                "AI",
                "names no address before its mode \"AI\""},
        Refusal{"http://h/page\xC3 AI", "not valid UTF-8"},
        Refusal{"http://h/caf\xE9.jpg FA", "not valid UTF-8"},
        Refusal{"http://h/\xED\xA0\x80.jpg IV", "not valid UTF-8"},
        Refusal{"http://h/page\xC3"
                "AI",
                "not valid UTF-8"},
        Refusal{"http://h/a\r\nb.jpg AI", "line break or another control character"},
        Refusal{"http://h/a\rb.jpg FA", "line break or another control character"},
        Refusal{std::string("http://h/a\0b.jpg AI", 19), "line break or another control character"},
        Refusal{"http://h/a\tb.jpg IV", "line break or another control character"},
        Refusal{"http://h/a\x7F.jpg AI", "line break or another control character"},
        Refusal{"http://h/a\xC2\x85"
                "b.jpg AI",
                "line break or another control character"},
        Refusal{"http://h/a\xE2\x80\xA8"
                "b.jpg FA",
                "line break or another control character"},
        Refusal{"http://h/a\xE2\x80\xA9"
                "b.jpg IV",
                "line break or another control character"},
        Refusal{"http://h/\xE2\x80\xAEgnp.exe AI", "line break or another control character"},
        Refusal{"http://h/\xE2\x81\xA6x\xE2\x81\xA9.jpg FA",
                "line break or another control character"},
        // "AI" and "FA" collect web and file addresses only.
        Refusal{"hello world AI", kWebOrFileOnly},
        Refusal{"javascript:alert(1) AI", kWebOrFileOnly},
        Refusal{"ftp://x/y.jpg AI", kWebOrFileOnly},
        Refusal{"data:image/png;base64,AAAA FA", kWebOrFileOnly},
        Refusal{"http:// AI", kWebOrFileOnly}, Refusal{"file:/etc/passwd FA", kWebOrFileOnly},
        // Anything but a mode at the very end.
        Refusal{"x", kNoMode}, Refusal{"http://host/a.jpg ai", kNoMode},
        Refusal{"http://host/a.jpg Ai", kNoMode}, Refusal{"http://host/a.jpg AI ", kNoMode},
        Refusal{"http://host/a.jpg XY", kNoMode}, Refusal{"a\nb\xFF xy", kNoMode}),
    [](const auto& info) { return test::caseName(info.index, info.param.command); });

// A bare mode has no character before it to drop, so it is refused, and the description quotes
// that mode.
TEST(CommandLine, BareModeHasNoAddressToCut) {
    for (const char* bare : {"IV", "AI", "FA"}) {
        auto parsed = parseCommandLine(bare);
        ASSERT_FALSE(parsed.ok()) << bare;
        EXPECT_NE(parsed.error().description.find(bare), std::string::npos);
    }
}

// The no-mode description lists each mode on its own line, indented by two blanks, with its
// meaning.
TEST(CommandLine, NoModeTellsTheModes) {
    const auto parsed = parseCommandLine("http://host/a.jpg ai");
    ASSERT_FALSE(parsed.ok());
    for (const char* line : {"\n  IV  opens the main window on a page open in your browser\n",
                             "\n  AI  adds the picture to the slide-show list\n",
                             "\n  FA  saves the picture into one of your albums\n"})
        EXPECT_NE(parsed.error().description.find(line), std::string::npos)
            << parsed.error().description;
}

// Puts a program name in front because readProgramArguments reads argv as main receives it, with
// argv[0] first. The pointers refer to the test's string literals, which stay valid for the call.
Result<ProgramArguments> readAfterName(const std::vector<const char*>& arguments) {
    std::vector<const char*> argv = {"brisklet"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return readProgramArguments(static_cast<int>(argv.size()), argv.data());
}

// Joins the arguments with a blank after each one, so that the test name tells split arguments
// apart from one joined argument.
std::string argumentsCaseName(std::size_t row, const std::vector<const char*>& arguments) {
    std::string text;
    for (const char* argument : arguments)
        text += std::string(argument) + " ";
    return test::caseName(row, text);
}

// pageSnapshotFile is empty when the case expects no --snapshot to be read.
struct Arguments {
    std::vector<const char*> argv; // after the program's name
    const char* command;
    std::optional<const char*> pageSnapshotFile;
};

class ProgramArgumentsTest : public ::testing::TestWithParam<Arguments> {};

TEST_P(ProgramArgumentsTest, OptionsApartTheRestJoinedWithOneBlank) {
    const auto read = readAfterName(GetParam().argv);
    ASSERT_TRUE(read.ok()) << read.error().description;
    EXPECT_EQ(read->command, GetParam().command);
    if (GetParam().pageSnapshotFile)
        EXPECT_EQ(read->pageSnapshotFile, std::filesystem::path(*GetParam().pageSnapshotFile));
    else
        EXPECT_FALSE(read->pageSnapshotFile.has_value());
}

// Split and joined forms give the same command. No arguments give "", while two empty arguments
// give " " because exactly one blank joins them. --snapshot may stand anywhere, and its value is
// taken even when it starts with a single dash. "-x" and a "--" inside an address are not options.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ProgramArgumentsTest,
    ::testing::Values(
        Arguments{{"http://host/a.jpg", "AI"}, "http://host/a.jpg AI", std::nullopt},
        Arguments{{"http://host/a.jpg AI"}, "http://host/a.jpg AI", std::nullopt},
        Arguments{{}, "", std::nullopt}, Arguments{{"", ""}, " ", std::nullopt},
        Arguments{{"--snapshot", "/run/user/1/s.json", "http://h/p.html IV"},
                  "http://h/p.html IV",
                  "/run/user/1/s.json"},
        Arguments{
            {"http://h/p.html", "--snapshot", "s.json", "IV"}, "http://h/p.html IV", "s.json"},
        // Only arguments that begin with "--" are options.
        Arguments{{"-x", "http://h/--a.jpg", "AI"}, "-x http://h/--a.jpg AI", std::nullopt},
        Arguments{{"--snapshot", "-snapshot-file", "http://h/p.html IV"},
                  "http://h/p.html IV",
                  "-snapshot-file"}),
    [](const auto& info) { return argumentsCaseName(info.index, info.param.argv); });

// A null error means the arguments pass option reading but the joined command ends in no mode, so
// the description must equal the one parseCommandLine gives for "x".
struct RefusedArguments {
    std::vector<const char*> argv;
    const char* error; // none: the command ends in no mode
};

class RefusedProgramArgumentsTest : public ::testing::TestWithParam<RefusedArguments> {};

TEST_P(RefusedProgramArgumentsTest, SaysWhy) {
    const auto read = readAfterName(GetParam().argv);
    ASSERT_FALSE(read.ok());
    if (GetParam().error)
        EXPECT_EQ(read.error().description, GetParam().error);
    else
        EXPECT_EQ(read.error().description, parseCommandLine("x").error().description);
}

// Refused cases: a lone "--"; the "=" form of --snapshot; --snapshot with no value or followed by
// another "--" argument; --snapshot given twice; and --snapshot together with --pictures. The last
// three cases join to a command whose final two characters are not an upper-case mode.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedProgramArgumentsTest,
    ::testing::Values(
        RefusedArguments{{"--", "http://h/a.jpg AI"},
                         "Unknown option \"--\". Try \"brisklet --help\"."},
        RefusedArguments{{"--snapshot=s.json", "http://h/p.html IV"},
                         "Unknown option \"--snapshot=s.json\". Try \"brisklet --help\"."},
        RefusedArguments{{"http://h/p.html IV", "--snapshot"},
                         "--snapshot needs a value. Try \"brisklet --help\"."},
        RefusedArguments{{"--snapshot", "--snapshot-file", "http://h/p.html IV"},
                         "--snapshot needs a value. Try \"brisklet --help\"."},
        RefusedArguments{{"--snapshot", "a.json", "--snapshot", "b.json", "http://h/p.html IV"},
                         "--snapshot is given twice. Try \"brisklet --help\"."},
        RefusedArguments{{"--snapshot", "a.json", "--pictures", "http://h/p.html"},
                         "--snapshot does not go with --pictures. Try \"brisklet --help\"."},
        RefusedArguments{{"http://h/a.jpg", "ai"}, nullptr},
        RefusedArguments{{"http://h/a.jpg AI", "x"}, nullptr},
        RefusedArguments{{"--snapshot", "s.json", "http://h/p.html iv"}, nullptr}),
    [](const auto& info) { return argumentsCaseName(info.index, info.param.argv); });

} // namespace
