#include "common/FileDescriptor.h"

#include "support/CaseName.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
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
    EXPECT_EQ(::lseek(file.get(), 0, SEEK_SET), 0);
    return file;
}

std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

// SIGUSR1 interrupts what the thread is blocked in: installed without SA_RESTART, so a blocked
// read() or write() returns EINTR. The handler before is put back afterwards.
class InterruptingSignal {
public:
    InterruptingSignal() {
        struct sigaction action {};
        action.sa_handler = [](int) { ++s_delivered; };
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(SIGUSR1, &action, &m_before);
        s_delivered = 0;
    }
    ~InterruptingSignal() { sigaction(SIGUSR1, &m_before, nullptr); }
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;

    // Sends the signal to `thread` a few times, some while it waits.
    static void interrupt(pthread_t thread) {
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            pthread_kill(thread, SIGUSR1);
        }
    }

    static int delivered() { return s_delivered; }

private:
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
    ASSERT_TRUE(pipe.write.close().ok());
    EXPECT_EQ(*pipe.read.readUpTo(4), "abcd");
    EXPECT_EQ(*pipe.read.readUpTo(10), "ef");
    EXPECT_EQ(*pipe.read.readUpTo(10), "");
}

TEST(FileDescriptor, ReadingGoesOnAfterASignal) {
    const InterruptingSignal signal;
    Pipe pipe;
    std::thread writer([&, reader = pthread_self()] {
        InterruptingSignal::interrupt(reader);
        EXPECT_TRUE(pipe.write.writeAll("late").ok());
        EXPECT_TRUE(pipe.write.close().ok());
    });
    const auto read = pipe.read.readUpTo(100);
    writer.join();
    EXPECT_GT(InterruptingSignal::delivered(), 0);
    ASSERT_TRUE(read.ok()) << read.error().description;
    EXPECT_EQ(*read, "late");
}

// The pipe is full before the write starts, so the write blocks until the reader drains it,
// and every signal meanwhile interrupts it.
TEST(FileDescriptor, WritingGoesOnAfterASignalOnAFullPipe) {
    const InterruptingSignal signal;
    Pipe pipe;
    ASSERT_EQ(::fcntl(pipe.write.get(), F_SETFL, O_NONBLOCK), 0);
    std::string filler;
    while (::write(pipe.write.get(), "f", 1) == 1)
        filler += 'f';
    ASSERT_EQ(errno, EAGAIN);
    ASSERT_EQ(::fcntl(pipe.write.get(), F_SETFL, 0), 0);

    const std::string payload = pattern(256 * 1024);
    std::string received;
    std::thread reader([&, writer = pthread_self()] {
        InterruptingSignal::interrupt(writer);
        received = *pipe.read.readUpTo(filler.size() + payload.size() + 1);
    });
    const auto written = pipe.write.writeAll(payload);
    EXPECT_TRUE(pipe.write.close().ok());
    reader.join();
    EXPECT_GT(InterruptingSignal::delivered(), 0);
    ASSERT_TRUE(written.ok()) << written.error().description;
    EXPECT_TRUE(received == filler + payload) << received.size() << " bytes arrived";
}

TEST(FileDescriptor, ErrorsAreTheSystemsNumberAndText) {
    const auto missing = FileDescriptor::open("/nonexistent/file", O_RDONLY);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ENOENT);
    EXPECT_EQ(missing.error().description, std::strerror(ENOENT));

    Pipe pipe;
    const auto wrongEnd = pipe.write.readUpTo(1);
    ASSERT_FALSE(wrongEnd.ok());
    EXPECT_EQ(wrongEnd.error().code, EBADF);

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
