/*
 * Checks fillUnknownFileSizes on one-picture lists whose addresses point at a loopback web site or
 * at files in a temporary folder. The suite fixture prepares the site and folder once for all
 * rows. Each row builds a PictureInfo from its address, a fixed 10 and 10, the size the page gave
 * and the failed-to-load flag. After the call, fileSize must be exactly the row's expectation: a
 * given size is kept, a broken, missing or FIFO picture stays unknown, and other pictures get
 * their served or on-disk size.
 */
#include "platform/PictureFileSizes.h"

#include "support/CaseName.h"
#include "support/LoopbackSite.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace brisklet;

namespace {

constexpr int kWait = 10000;

// One table row; an empty optional in pageGave or expected means the size is unknown.
struct SizeCase {
    const char* what;
    std::string address; // a path on the site, or a file under the temporary folder ("file:NAME")
    bool failedToLoad;
    std::optional<std::int64_t> pageGave;
    std::optional<std::int64_t> expected;
};

// gtest prints a failing row through this, so a failure names the row's label instead of dumping
// the struct's bytes.
void PrintTo(const SizeCase& row, std::ostream* out) {
    *out << row.what;
}

class FillUnknownFileSizes : public testing::TestWithParam<SizeCase> {
protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps the argc and argv it is given for its whole life, so they must be
        // static; the application is made only if none exists yet and is never deleted.
        static int argc = 1;
        static char name[] = "PictureFileSizesTest";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        site = std::make_unique<test::LoopbackSite>();
        // /missing.gif is never put, so a request for it gets the site's error answer.
        site->put("/a.gif", "image/gif", test::pictureOfSize(2048));
        site->put("/broken.gif", "image/gif", "these bytes are no picture");
        folder = std::make_unique<QTemporaryDir>();
        std::ofstream(folder->filePath("local.gif").toStdString(), std::ios::binary)
            << test::pictureOfSize(1000);
        ::mkfifo(folder->filePath("pipe.gif").toLocal8Bit().constData(), 0600);
    }
    // Resetting here stops the site and removes the temporary folder, with its files and pipe,
    // before the process ends.
    static void TearDownTestSuite() {
        site.reset();
        folder.reset();
    }

    static std::string addressOf(const std::string& address) {
        if (address.starts_with("file:"))
            return "file://" +
                   folder->filePath(QString::fromStdString(address.substr(5))).toStdString();
        return site->url(address);
    }

    static inline std::unique_ptr<test::LoopbackSite> site;
    static inline std::unique_ptr<QTemporaryDir> folder;
};

TEST_P(FillUnknownFileSizes, AsksOnlyForWhatThePictureItselfCanTell) {
    std::vector<PictureInfo> pictures{
        {addressOf(GetParam().address), 10, 10, GetParam().pageGave, GetParam().failedToLoad}};

    fillUnknownFileSizes(pictures, kWait);

    EXPECT_EQ(pictures[0].fileSize, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, FillUnknownFileSizes,
    testing::Values(SizeCase{"unknown is asked of the server", "/a.gif", false, {}, 2048},
                    SizeCase{"what the page gave stays", "/a.gif", false, 5, 5},
                    SizeCase{"an error answer tells nothing", "/missing.gif", false, {}, {}},
                    SizeCase{"a broken picture is not asked", "/broken.gif", true, {}, {}},
                    SizeCase{"a local file has its size", "file:local.gif", false, {}, 1000},
                    SizeCase{"a FIFO has none", "file:pipe.gif", false, {}, {}}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

} // namespace
