/*
 * Tests the FileDescriptor wrapper against real kernel objects: memory files and pipes for reading
 * and writing, and a missing path, a wrong pipe end and a pipe with no reader for errors. Reads
 * and writes must carry on after a signal interrupts them. For that, a handler is installed
 * without SA_RESTART, and a second thread sends the signal only once /proc shows the blocked
 * thread asleep. The ownership test checks that a moved descriptor stays open until the owner it
 * was moved to goes away.
 */
#include "common/FileDescriptor.h"

#include "support/CaseName.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <pthread.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

using namespace brisklet;

namespace {

struct Pipe {
    Pipe() {
        int ends[2];
        EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        read = FileDescriptor(ends[0]);
        write = FileDescriptor(ends[1]);
    }
    FileDescriptor read;
    FileDescriptor write;
};

FileDescriptor memoryFileHolding(const std::string& bytes) {
    FileDescriptor file(::memfd_create("file-descriptor-test", MFD_CLOEXEC));
    EXPECT_TRUE(file.writeAll(bytes).ok());
    // Writing leaves the offset at the end, so the file is rewound to let readUpTo start from the
    // first byte.
    EXPECT_EQ(::lseek(file.get(), 0, SEEK_SET), 0);
    return file;
}

std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // A cycle of 23 letters, so a piece read from the wrong offset or out of order shows up as a
    // mismatch.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

// A thread as the other thread of a test sees it.
struct Waiter {
    // Both members are filled in by the thread that constructs the Waiter. A Waiter made in a
    // lambda capture therefore describes the thread that creates the lambda, not the new thread.
    pthread_t thread = pthread_self();
    pid_t id = gettid();

    // Whether it sleeps in the kernel, as in a read() or a write() that waits.
    bool isWaiting() const {
        std::ifstream stat("/proc/self/task/" + std::to_string(id) + "/stat");
        const std::string text{std::istreambuf_iterator<char>(stat), {}};
        // The name in parentheses may itself hold spaces or ')', so the last ')' is searched for.
        // The state letter sits two bytes after it, past one space, and 'S' is an interruptible
        // sleep.
        const auto name = text.rfind(')'); // the state follows the name in parentheses
        return name != std::string::npos && text.size() > name + 2 && text[name + 2] == 'S';
    }
};

// SIGUSR1 installed without SA_RESTART: a read() or write() it interrupts returns EINTR. The
// handler before is put back afterwards.
class InterruptingSignal {
public:
    static constexpr int kTimes = 5;

    InterruptingSignal() {
        s_delivered = 0;
        struct sigaction action {};
        action.sa_handler = [](int) { ++s_delivered; };
        sigemptyset(&action.sa_mask);
        // Without SA_RESTART an interrupted blocking call returns EINTR instead of being restarted
        // by the kernel, so the tests see whether readUpTo and writeAll resume by themselves.
        action.sa_flags = 0;
        sigaction(SIGUSR1, &action, &m_before);
    }
    ~InterruptingSignal() { sigaction(SIGUSR1, &m_before, nullptr); }
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;

    // Sends the signal kTimes, each once the waiter waits again.
    static void interrupt(const Waiter& waiter) {
        // The five-second deadline is renewed for each signal. If it passes, the signal is sent
        // anyway and the loop goes on, leaving the delivered count to fail the test.
        for (int sent = 0; sent < kTimes; ++sent) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!waiter.isWaiting() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            pthread_kill(waiter.thread, SIGUSR1);
            // Waits until the handler has counted this signal, so two signals never fall on the
            // same wait.
            while (s_delivered <= sent && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    static int delivered() { return s_delivered; }

private:
    // Atomic because the handler runs in the interrupted thread while the sending thread reads the
    // count.
    static inline std::atomic<int> s_delivered = 0;
    struct sigaction m_before {};
};

struct ReadCase {
    const char* what;
    std::size_t stored;
    std::size_t limit;
    std::size_t expected;
};

void PrintTo(const ReadCase& value, std::ostream* out) {
    *out << value.what;
}

class ReadUpTo : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadUpTo, StopsAtTheBoundOrTheEndOfInput) {
    const std::string stored = pattern(GetParam().stored);
    const FileDescriptor file = memoryFileHolding(stored);
    const auto read = file.readUpTo(GetParam().limit);
    ASSERT_TRUE(read.ok()) << read.error().description;
    EXPECT_EQ(*read, stored.substr(0, GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadUpTo,
    ::testing::Values(ReadCase{"short at the end of input", 3, 10, 3},
                      ReadCase{"bound reached", 6, 4, 4},
                      ReadCase{"bound exactly the input", 6, 6, 6},
                      ReadCase{"empty input", 0, 5, 0}, ReadCase{"nothing asked", 6, 0, 0},
                      ReadCase{"input of several pieces", 300000, 300001, 300000},
                      ReadCase{"bound within a later piece", 300000, 150001, 150001}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

TEST(FileDescriptor, ReadingLeavesWhatLiesPastTheBoundForTheNextRead) {
    Pipe pipe;
    ASSERT_TRUE(pipe.write.writeAll("abcdef").ok());
    // Closing the write end makes the third read see end of input and return an empty string
    // instead of blocking.
    ASSERT_TRUE(pipe.write.close().ok());
    EXPECT_EQ(*pipe.read.readUpTo(4), "abcd");
    EXPECT_EQ(*pipe.read.readUpTo(10), "ef");
    EXPECT_EQ(*pipe.read.readUpTo(10), "");
}

TEST(FileDescriptor, ReadingGoesOnAfterASignal) {
    const InterruptingSignal signal;
    Pipe pipe;
    // The Waiter is captured here, so it names this thread, which then blocks in readUpTo on the
    // empty pipe.
    std::thread writer([&, reader = Waiter()] {
        InterruptingSignal::interrupt(reader);
        EXPECT_TRUE(pipe.write.writeAll("late").ok());
        EXPECT_TRUE(pipe.write.close().ok());
    });
    const auto read = pipe.read.readUpTo(100);
    writer.join();
    EXPECT_EQ(InterruptingSignal::delivered(), InterruptingSignal::kTimes);
    ASSERT_TRUE(read.ok()) << read.error().description;
    EXPECT_EQ(*read, "late");
}

// The pipe is full before the write starts, so the write blocks until the reader drains it,
// and every signal meanwhile interrupts it.
TEST(FileDescriptor, WritingGoesOnAfterASignalOnAFullPipe) {
    const InterruptingSignal signal;
    Pipe pipe;
    // The pipe is filled one byte at a time while non-blocking until EAGAIN, then switched back to
    // blocking so that writeAll has to wait for room.
    ASSERT_EQ(::fcntl(pipe.write.get(), F_SETFL, O_NONBLOCK), 0);
    std::string filler;
    while (::write(pipe.write.get(), "f", 1) == 1)
        filler += 'f';
    ASSERT_EQ(errno, EAGAIN);
    ASSERT_EQ(::fcntl(pipe.write.get(), F_SETFL, 0), 0);

    const std::string payload = pattern(256 * 1024);
    std::string received;
    std::thread reader([&, writer = Waiter()] {
        InterruptingSignal::interrupt(writer);
        // The bound is one more than all the bytes sent, so only the close of the write end stops
        // this read, and the filler must arrive before the payload.
        received = *pipe.read.readUpTo(filler.size() + payload.size() + 1);
    });
    const auto written = pipe.write.writeAll(payload);
    EXPECT_TRUE(pipe.write.close().ok());
    reader.join();
    EXPECT_EQ(InterruptingSignal::delivered(), InterruptingSignal::kTimes);
    ASSERT_TRUE(written.ok()) << written.error().description;
    EXPECT_TRUE(received == filler + payload) << received.size() << " bytes arrived";
}

TEST(FileDescriptor, ErrorsAreTheSystemsNumberAndText) {
    const auto missing = FileDescriptor::open("/nonexistent/file", O_RDONLY);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ENOENT);
    EXPECT_EQ(missing.error().description, std::strerror(ENOENT));

    Pipe pipe;
    // A pipe's write end is not open for reading, so the call fails with EBADF.
    const auto wrongEnd = pipe.write.readUpTo(1);
    ASSERT_FALSE(wrongEnd.ok());
    EXPECT_EQ(wrongEnd.error().code, EBADF);

    // SIGPIPE is ignored so that writing to a pipe with no reader fails with EPIPE instead of
    // ending the test process. The old disposition is restored before the checks.
    const auto before = std::signal(SIGPIPE, SIG_IGN);
    ASSERT_TRUE(pipe.read.close().ok());
    const auto nobodyReads = pipe.write.writeAll("lost");
    std::signal(SIGPIPE, before);
    ASSERT_FALSE(nobodyReads.ok());
    EXPECT_EQ(nobodyReads.error().code, EPIPE);
}

bool isOpenInProcess(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(FileDescriptor, OneOwnerClosesItOnce) {
    auto opened = FileDescriptor::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_TRUE(opened.ok());
    const int fd = opened->get();
    {
        FileDescriptor owner(std::move(*opened));
        EXPECT_FALSE(opened->isOpen());
        EXPECT_EQ(owner.get(), fd);
        FileDescriptor other;
        other = std::move(owner);
        EXPECT_FALSE(owner.isOpen());
        EXPECT_TRUE(isOpenInProcess(fd));
    }
    EXPECT_FALSE(isOpenInProcess(fd));

    FileDescriptor closing(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    EXPECT_TRUE(closing.close().ok());
    EXPECT_FALSE(closing.isOpen());
    EXPECT_TRUE(closing.close().ok()) << "closing again touches no descriptor";
}

} // namespace
