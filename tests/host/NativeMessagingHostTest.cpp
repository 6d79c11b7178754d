// The native messaging host as the browser runs it: a real process fed framed messages on its
// standard input, beside a stand-in `brisklet` that records the argument it was started with.
#include "support/TempProgramFolder.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace brisklet;

namespace {

struct HostRun {
    int exitCode = -1;
    std::vector<std::string> replies;
};

std::string frame(std::string_view json, std::optional<std::uint32_t> length = std::nullopt) {
    const std::uint32_t size = length.value_or(static_cast<std::uint32_t>(json.size()));
    std::string out(sizeof size, '\0');
    std::memcpy(out.data(), &size, sizeof size);
    return out + std::string(json);
}

std::vector<std::string> unframe(std::string_view output) {
    std::vector<std::string> replies;
    while (output.size() >= 4) {
        std::uint32_t size = 0;
        std::memcpy(&size, output.data(), 4);
        replies.emplace_back(output.substr(4, size));
        output.remove_prefix(std::min<std::size_t>(output.size(), 4 + size));
    }
    return replies;
}

// The host started with pipes on its standard input and output, as the browser starts it.
class HostProcess {
public:
    explicit HostProcess(const std::filesystem::path& program) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            throw std::runtime_error("pipe failed");
        m_pid = fork();
        if (m_pid == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
                close(fd);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_input = toChild[1];
        m_output = fromChild[0];
    }
    ~HostProcess() {
        closeInput();
        wait();
    }
    HostProcess(const HostProcess&) = delete;

    pid_t pid() const { return m_pid; }

    // The host may refuse before it has read everything; the rest then goes nowhere.
    void write(std::string_view bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(m_input, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                return;
            done += static_cast<std::size_t>(n);
        }
    }

    void closeInput() {
        if (m_input >= 0)
            close(m_input);
        m_input = -1;
    }

    // Up to `size` bytes, fewer at the end of the output.
    std::string read(std::size_t size = std::string::npos) {
        std::string output;
        char buffer[4096];
        while (output.size() < size) {
            const ssize_t n =
                ::read(m_output, buffer, std::min(sizeof buffer, size - output.size()));
            if (n <= 0)
                break;
            output.append(buffer, static_cast<std::size_t>(n));
        }
        return output;
    }

    std::string readReply() {
        const auto header = read(4);
        if (header.size() < 4)
            return {};
        std::uint32_t size = 0;
        std::memcpy(&size, header.data(), 4);
        return read(size);
    }

    int wait() {
        if (m_pid > 0) {
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            close(m_output);
            m_pid = -1;
        }
        return m_exitCode;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    int m_exitCode = -1;
};

// Writes input to the host while reading all it answers.
HostRun runWithInput(const std::filesystem::path& program, const std::string& input) {
    HostProcess host(program);
    std::thread writer([&] {
        host.write(input);
        host.closeInput();
    });
    const auto output = host.read();
    writer.join();
    return {host.wait(), unframe(output)};
}

// Processes whose parent is pid, ended ones included.
std::vector<pid_t> childrenOf(pid_t pid) {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == pid)
            children.push_back(std::stoi(entry.path().filename().string()));
    }
    return children;
}

template <typename Condition> bool eventually(Condition condition) {
    for (int attempt = 0; attempt < 400; ++attempt) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::string request(std::string_view address, std::string_view mode) {
    return R"({"address":")" + std::string(address) + R"(","mode":")" + std::string(mode) + "\"}";
}

class HostFixture {
protected:
    HostFixture() {
        std::signal(SIGPIPE, SIG_IGN);
        // The programs the host starts and lets go come back to the test when they end.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        std::filesystem::copy_file(BRISKLET_HOST_EXECUTABLE, host());
        // It also writes to its standard output, which must not reach the browser's messages.
        std::ofstream(folder.path() / "brisklet")
            << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"$(dirname \"$0\")/arguments.log\"\n"
               "echo 'Brisklet: a line on standard output'\n";
        std::filesystem::permissions(folder.path() / "brisklet", std::filesystem::perms::owner_all);
    }

    std::filesystem::path host() const { return folder.path() / "brisklet-host"; }

    HostRun run(const std::string& input) { return runWithInput(host(), input); }

    // The lines the stand-in wrote, once there are `count` of them (it runs detached).
    std::vector<std::string> recorded(std::size_t count) {
        std::vector<std::string> lines;
        eventually([&] {
            lines.clear();
            std::ifstream log(folder.path() / "arguments.log");
            for (std::string line; std::getline(log, line);)
                lines.push_back(line);
            return lines.size() >= count;
        });
        return lines;
    }

    // All lines the stand-in wrote, once every program the runs so far started has ended.
    std::vector<std::string> recordedWhenAllEnded() {
        const bool ended = eventually([] {
            pid_t reaped = 0;
            while ((reaped = waitpid(-1, nullptr, WNOHANG)) > 0) {
            }
            return reaped < 0 && errno == ECHILD;
        });
        EXPECT_TRUE(ended) << "a started program is still running";
        std::vector<std::string> lines;
        std::ifstream log(folder.path() / "arguments.log");
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }

    test::TempProgramFolder folder;
};

// A message of exactly `size` bytes asking for `address` in the "AI" mode.
std::string requestOfSize(std::string_view address, std::size_t size) {
    const std::string start = R"({"address":")" + std::string(address) + R"(","mode":"AI","pad":")";
    const std::string end = "\"}";
    return start + std::string(size - start.size() - end.size(), 'x') + end;
}

struct BadInput {
    const char* name;
    std::string input;
    std::string error; // part of the reply's error text
};

const std::string kTenMegabytes(10 * 1024 * 1024, 'x');

const BadInput kBadInputs[] = {
    {"CutShortLength", std::string("\x05\x00", 2), "length is cut short"},
    {"LengthLargerThanWhatFollows", frame(request("http://h/a.jpg", "AI"), 100),
     "shorter than its length says"},
    {"TenMegabytes", frame(kTenMegabytes), "larger than 1048576 bytes"},
    {"OneByteOverOneMebibyte", frame(requestOfSize("http://h/a.jpg", 1024 * 1024 + 1)),
     "larger than 1048576 bytes"},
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
    {"AddressOf64K", frame(request("http://h/" + std::string(64 * 1024 - 9, 'a'), "AI")),
     "too long"},
};

void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.name;
}

class HostRefusesTest : public HostFixture, public ::testing::TestWithParam<BadInput> {};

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
    {"MessageOfExactlyOneMebibyte", requestOfSize("http://h/a.jpg", 1024 * 1024),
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
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"1|http://h/1.jpg AI", "1|http://h/2.jpg AI"}));
}

TEST_F(HostTest, LeavesNoEndedProgramBehindWhileConnected) {
    HostProcess connection(host());
    connection.write(frame(request("http://h/a.jpg", "AI")));
    EXPECT_EQ(connection.readReply(), R"({"ok":true})");
    ASSERT_EQ(recorded(1).size(), 1u);
    // A started program that ended unwaited-for would stay listed as the host's child.
    EXPECT_TRUE(eventually([&] { return childrenOf(connection.pid()).empty(); }));
    connection.closeInput();
    EXPECT_EQ(connection.wait(), 0);
}

class HostCannotStartTest : public HostFixture, public ::testing::TestWithParam<bool> {};

TEST_P(HostCannotStartTest, BriskletThatCannotRunIsReported) {
    if (GetParam())
        std::filesystem::remove(folder.path() / "brisklet");
    else
        std::filesystem::permissions(folder.path() / "brisklet",
                                     std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write);
    const auto failed = run(frame(request("http://h/a.jpg", "AI")));
    ASSERT_EQ(failed.replies.size(), 1u);
    EXPECT_TRUE(failed.replies[0].starts_with(R"({"ok":false,"error":")"));
    EXPECT_NE(failed.replies[0].find("cannot be started"), std::string::npos) << failed.replies[0];
    EXPECT_TRUE(recordedWhenAllEnded().empty());
}

INSTANTIATE_TEST_SUITE_P(Brisklet, HostCannotStartTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Missing" : "NotExecutable");
});

TEST_F(HostTest, EmptyInputEndsQuietly) {
    const auto ended = run("");
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_TRUE(ended.replies.empty());
}

} // namespace
