/*
 * Tests the HTML image album and its log. writeAlbumPage turns a list of pictures into one page,
 * which is compared whole against test::expectedAlbumPage built from the same list; smaller tests
 * pin down the prologue, the capped size attributes and the kilobyte text. The LinkedPageAlbum
 * fixture runs loadedPageAlbum in its own temporary program folder and checks that each album is
 * appended to the log with CR LF. It also checks that a full log moves aside to ".1", that links
 * and pipes in the log's place are never written through, and that every failure reaches the
 * RecordingMessageService. The last test drives browserPageAlbum over a FixedDocument source.
 */
#include "pagealbum/AlbumPage.h"

#include "common/Kilobytes.h"
#include "pagealbum/AlbumLog.h"
#include "pagealbum/AlbumPrologue.h"
#include "pagealbum/ImagePreview.h"
#include "pagealbum/SizeAttributes.h"
#include "support/CaseName.h"
#include "support/ExpectedAlbumPage.h"
#include "support/RecordingMessageService.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using namespace brisklet;
using namespace brisklet::pagealbum;

namespace {

// The program folder given to every album page outside the fixture; expectedAlbum uses it by
// default, so both pages are built with the same folder.
const std::string kFolder = "/opt/brisklet";

// Pictures 1..n: heights and widths cross the caps, sizes known and unknown.
std::vector<PictureInfo> pictures(std::size_t n) {
    std::vector<PictureInfo> list;
    // Worked values: i = 3 gives width 115, height 126 and no size; i = 4 gives 120 by 128 and
    // 4096 bytes, exactly on both caps; i = 5 gives 125 by 130 and 5120 bytes, past both.
    for (std::size_t i = 1; i <= n; ++i)
        list.push_back({"http://127.0.0.1:8080/pics/" + std::to_string(i) + ".jpg",
                        static_cast<std::int64_t>(100 + 5 * i), // crosses 120 at i = 4
                        static_cast<std::int64_t>(120 + 2 * i), // crosses 128 at i = 4
                        i % 3 == 0 ? std::nullopt : std::optional<std::int64_t>(1024 * i)});
    return list;
}

// Builds the page the album should be from the same list. A known size becomes whole kilobytes by
// integer division, so 5120 bytes becomes "5", and an absent size becomes "unknown". Every list
// passed here holds only multiples of 1024 bytes, so the division loses nothing.
std::string expectedAlbum(const std::vector<PictureInfo>& list,
                          const std::string& folder = kFolder) {
    std::vector<test::ExpectedPicture> expected;
    for (const auto& p : list)
        expected.push_back({p.src, p.width, p.height,
                            p.fileSize ? std::to_string(*p.fileSize / 1024) : "unknown"});
    return test::expectedAlbumPage(expected, folder);
}

// Each TEST_P for this suite runs once for each picture count in the Counts instantiation.
class AlbumPageOfPictures : public testing::TestWithParam<std::size_t> {};

TEST_P(AlbumPageOfPictures, IsTheDocumentedPiecesInOrder) {
    const auto list = pictures(GetParam());
    const auto page = writeAlbumPage(list, kFolder);
    // The page is dereferenced only after ok(); on failure the error's description is printed
    // instead.
    ASSERT_TRUE(page.ok()) << page.error().description;
    EXPECT_EQ(*page, expectedAlbum(list));
}

// Counts markup pieces to show how rows of four are opened and closed.
TEST_P(AlbumPageOfPictures, ClosesOnlyFullRows) {
    const std::size_t n = GetParam();
    const auto page = *writeAlbumPage(pictures(n), kFolder);
    auto count = [&](const std::string& piece) {
        std::size_t found = 0;
        // The search restarts one byte past each hit, so every occurrence is counted.
        for (auto at = page.find(piece); at != std::string::npos; at = page.find(piece, at + 1))
            ++found;
        return found;
    };
    // A row opens for every started group of four: 5 pictures give (5 + 3) / 4 = 2 rows.
    EXPECT_EQ(count("<TR align=middle>"), (n + 3) / 4);
    // Only a full row of four closes with this piece, and the footer adds one more: 5 pictures
    // give 5 / 4 + 1 = 2, 4 pictures also 2, and 1 picture gives 1.
    EXPECT_EQ(count("</DIV></TD></TR>"), n / 4 + 1) << "full rows, then the footer's";
    // Traced for 9 pictures: 3 opened rows plus 2 full rows give 5 pieces with this ending.
    EXPECT_EQ(count(" target=_blank>"), (n + 3) / 4 + n / 4);
}

// The counts sit on both sides of a full row: 1, exactly 4 and 8, and one past with 5 and 9; the
// name function makes case names such as 5Pictures.
INSTANTIATE_TEST_SUITE_P(Counts, AlbumPageOfPictures, testing::Values(1, 4, 5, 8, 9),
                         [](const auto& info) { return std::to_string(info.param) + "Pictures"; });

// An empty list yields an error rather than a page; its text is the same one loadedPageAlbum later
// shows as a message.
TEST(AlbumPage, NoPicturesIsTheNoImagesMessage) {
    const auto page = writeAlbumPage({}, kFolder);
    ASSERT_FALSE(page.ok());
    EXPECT_EQ(page.error().description, "No Images are found.");
}

TEST(AlbumPage, AddressesWithQuotesOrTagsStayInsideTheirAttributes) {
    // The address closes its own attribute with a quote and opens a script tag, so the test can
    // check that the page holds these only as entities.
    const PictureInfo hostile{R"(http://h/a.jpg"><script>alert(1)</script><img src="x)", 10, 10,
                              2048};
    const auto page = *writeAlbumPage({hostile}, kFolder);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    // Quotes become &quot; and angle brackets become &lt; and &gt;, the same in href and in src.
    const std::string escaped = "http://h/a.jpg&quot;&gt;&lt;script&gt;alert(1)&lt;/"
                                "script&gt;&lt;img src=&quot;x";
    EXPECT_NE(page.find("href=\"" + escaped + "\""), std::string::npos);
    EXPECT_NE(page.find("src=\"" + escaped + "\""), std::string::npos);
    // A bare ampersand in an address is written as &amp;.
    const std::vector<PictureInfo> ampersand{{"http://h/a&b.jpg", 1, 1, 1}};
    EXPECT_NE(writeAlbumPage(ampersand, kFolder)->find("a&amp;b.jpg"), std::string::npos);
}

// Any page may state a size past the 16-bit attributes: its thumbnail is capped as any large
// one, its size line keeps what the page said, and every other picture stays in the album.
TEST(AlbumPage, SizesBeyondSixteenBitsKeepEveryPicture) {
    // Each pair has one dimension past an int16 edge (40000, 32768, -32769), or both at the int64
    // extremes, or both exactly on the int16 limits.
    for (const auto& [width, height] : {std::pair<std::int64_t, std::int64_t>{40000, 10},
                                        {10, 32768},
                                        {10, -32769},
                                        {INT64_MAX, INT64_MIN},
                                        {32767, -32768}}) {
        // The large picture sits between two ordinary ones, so if it dropped out or broke the
        // markup, the whole-page comparison would fail.
        const std::vector<PictureInfo> list{{"http://h/1.jpg", 1, 1, 1024},
                                            {"http://h/big.jpg", width, height, 2048},
                                            {"http://h/3.jpg", 300, 200, 3072}};
        const auto page = writeAlbumPage(list, kFolder);
        ASSERT_TRUE(page.ok()) << width << " x " << height << ": " << page.error().description;
        EXPECT_EQ(*page, expectedAlbum(list)) << width << " x " << height;
        // The size line gives the height first, then the width, as the full values the page
        // stated, not clamped ones.
        EXPECT_NE(page->find(std::to_string(height) + "&nbsp;x&nbsp;" + std::to_string(width)),
                  std::string::npos);
    }
    // 40000 by 40000 still comes out as Height=128 and Width=120, the same caps as any picture
    // larger than them.
    const std::vector<PictureInfo> wide{{"http://h/wide.jpg", 40000, 40000, 1}};
    const auto page = *writeAlbumPage(wide, kFolder);
    EXPECT_NE(page.find("<IMG Height=128 "), std::string::npos);
    // The spaces before border are part of the expected markup.
    EXPECT_NE(page.find(" Width=120    border=0>"), std::string::npos);
}

// The prologue must start at offset 0 with the doctype, name the stylesheet exactly once, end
// every line with CR LF, and stop at an open table cell.
TEST(AlbumPrologue, OpensThePageAndLinksTheStylesheetOnce) {
    const std::string prologue(albumPrologue());
    EXPECT_EQ(prologue.find("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\""),
              0u);
    EXPECT_NE(prologue.find("<HTML><HEAD><TITLE>Images Preview</TITLE>"), std::string::npos);
    EXPECT_NE(prologue.find("href=\"ps.css\""), std::string::npos);
    EXPECT_EQ(prologue.find("ps.css"), prologue.rfind("ps.css"));
    // The first LF must be the second byte of the first CR LF pair.
    EXPECT_EQ(prologue.find('\n'), prologue.find("\r\n") + 1) << "CR LF lines";
    // Every later LF must also follow a CR; at - 1 is in range because the first LF already sits
    // past a CR.
    for (std::size_t at = prologue.find('\n'); at != std::string::npos;
         at = prologue.find('\n', at + 1))
        EXPECT_EQ(prologue[at - 1], '\r');
    // The prologue ends inside an open cell, which the page's own content continues.
    const std::string end = "<TD class=\"h mf\" noWrap align=middle>\r\n";
    EXPECT_EQ(prologue.substr(prologue.size() - end.size()), end);
}

// Every exact lowercase "ps.css" is replaced by the folder plus "/ps.css", even inside longer text
// such as "ps.cssx"; text without it, or in another case, is left unchanged.
TEST(AlbumPrologue, StylesheetIsNamedByItsPathInTheProgramFolder) {
    EXPECT_EQ(preparePrologue("<LINK href=\"ps.css\">ps.cssx", "/usr/lib/brisklet"),
              "<LINK href=\"/usr/lib/brisklet/ps.css\">/usr/lib/brisklet/ps.cssx");
    EXPECT_EQ(preparePrologue("<HEAD></HEAD>", "/usr/lib/brisklet"), "<HEAD></HEAD>");
    EXPECT_EQ(preparePrologue("PS.CSS", "/x"), "PS.CSS");
}

// The space stays, but #, ? and % in the folder are percent-encoded as %23, %3F and %25, so the
// link still names the file rather than a fragment or query.
TEST(AlbumPrologue, StylesheetKeepsAProgramFolderWithAddressCharacters) {
    EXPECT_EQ(preparePrologue("<LINK href=\"ps.css\">", "/opt/My #1 ?100%/brisklet"),
              "<LINK href=\"/opt/My %231 %3F100%25/brisklet/ps.css\">");
}

// The height caps at 128 and the width at 120; anything smaller, including zero and negatives, is
// written unchanged.
TEST(SizeAttributes, CapAtTheirOwnLimitsAndKeepSmallerValues) {
    struct Case {
        std::int16_t value;
        const char* height;
        const char* width;
    } cases[] = {{128, "Height=128", "Width=120"}, {127, "Height=127", "Width=120"},
                 {500, "Height=128", "Width=120"}, {120, "Height=120", "Width=120"},
                 {119, "Height=119", "Width=119"}, {0, "Height=0", "Width=0"},
                 {-5, "Height=-5", "Width=-5"}};
    for (const auto& c : cases) {
        EXPECT_EQ(heightAttribute(c.value), c.height);
        EXPECT_EQ(widthAttribute(c.value), c.width);
    }
    // boundedToInt16 clamps any int64 into -32768..32767 and keeps values already inside that
    // range.
    const std::pair<std::int64_t, std::int16_t> bounded[] = {
        {32767, 32767},     {-32768, -32768},    {32768, 32767}, {40000, 32767}, {-32769, -32768},
        {INT64_MAX, 32767}, {INT64_MIN, -32768}, {0, 0},         {-5, -5}};
    for (const auto& [pixels, value] : bounded)
        EXPECT_EQ(boundedToInt16(pixels), value) << pixels;
}

// Worked: 1000 bytes is 0.9765625 KB, which rounds to 0.98; 1029 bytes is 1.0049 KB, which rounds
// to 1.00 and is written "1"; a negative count is shown as unknown.
TEST(Kilobytes, RoundHalfToEvenInShortestForm) {
    struct Case {
        std::optional<std::int64_t> bytes;
        const char* text;
    } cases[] = {{2048, "2"},
                 {1536, "1.5"},
                 {1000, "0.98"},
                 {0, "0"},
                 {34570, "33.76"},
                 {1029, "1"},
                 {1034, "1.01"},
                 {5, "0"},
                 {1536 + 1024, "2.5"},
                 {10245, "10"},
                 {std::nullopt, "unknown"},
                 {-1, "unknown"},
                 {1048576, "1024"}};
    // In a failure message, -999 marks the nullopt case.
    for (const auto& c : cases)
        EXPECT_EQ(formatKilobytes(c.bytes), c.text) << (c.bytes ? *c.bytes : -999);
    // Exactly halfway: 0.125 KB (128 bytes) goes down to 0.12, 0.375 KB (384 bytes) up to 0.38.
    EXPECT_EQ(kilobyteHundredths(128), 12);
    EXPECT_EQ(kilobyteHundredths(384), 38);
    EXPECT_EQ(formatKilobytes(128), "0.12");
    EXPECT_EQ(formatKilobytes(384), "0.38");
}

// --- The linked-page album and its log. ---

class LinkedPageAlbum : public testing::Test {
protected:
    // The folder name joins the run's random seed with the fixture's address, so every test gets a
    // folder of its own.
    LinkedPageAlbum() {
        folder =
            std::filesystem::temp_directory_path() /
            ("brisklet-album-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(folder);
        logFile = folder / "Show image log.txt";
    }
    // Removes the folder with everything the test made in it, such as links and pipes.
    ~LinkedPageAlbum() override { std::filesystem::remove_all(folder); }

    // Reads in binary mode, so CR LF pairs come back unchanged.
    static std::string textOf(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string log() const { return textOf(logFile); }
    bool logExists() const { return std::filesystem::exists(logFile); }

    // Passes the loaded result (a page or an error), the program folder, the log path and the
    // recording message service.
    std::optional<std::string> album(const Result<DocumentSnapshot>& loaded) {
        return loadedPageAlbum(loaded, folder, logFile, messages);
    }

    std::filesystem::path folder; // the program folder
    // A test may point this elsewhere before calling album.
    std::filesystem::path logFile;
    // Records each message instead of showing it, so tests can compare text, title and icon.
    test::RecordingMessageService messages;
};

// Two albums in a row: each page is returned and also appended to the log with CR LF after it.
TEST_F(LinkedPageAlbum, EachAlbumIsAppendedWithCrLf) {
    DocumentSnapshot first{"http://h/1.html", pictures(9), 40, {}, {}};
    DocumentSnapshot second{"http://h/2.html", pictures(2), 12, {}, {}};
    const auto firstPage = album(first);
    ASSERT_TRUE(firstPage);
    EXPECT_EQ(*firstPage, expectedAlbum(first.images, folder.string()));
    // After the first album, the log is exactly that page plus CR LF.
    EXPECT_EQ(log(), *firstPage + "\r\n");
    const auto secondPage = album(second);
    ASSERT_TRUE(secondPage);
    EXPECT_EQ(*secondPage, expectedAlbum(second.images, folder.string()));
    EXPECT_EQ(log(), *firstPage + "\r\n" + *secondPage + "\r\n");
    // A successful album shows no message at all.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LinkedPageAlbum, NothingIsLoggedWithoutPictures) {
    // allLength is 3 but there are no images, so there is no album.
    EXPECT_FALSE(album(DocumentSnapshot{"http://h/", {}, 3, {}, {}}));
    // No log file is created just because an album was asked for.
    EXPECT_FALSE(logExists());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
              (Message{"No Images are found.", "Brisklet", MessageIcon::Exclamation}));
}

TEST_F(LinkedPageAlbum, UnreadablePageFailsUnwritableLogOnlyGetsAMessage) {
    // A failed load is shown as a message with the error's own description.
    EXPECT_FALSE(album(Error{1, "The page did not load."}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The page did not load.");

    // A directory in the log's place makes the write fail; the page is still returned, and the
    // failure becomes a second message that names the log.
    std::filesystem::create_directory(folder / "Show image log.txt");
    const auto page = album(DocumentSnapshot{"", pictures(1), 3, {}, {}});
    ASSERT_TRUE(page);
    EXPECT_EQ(*page, expectedAlbum(pictures(1), folder.string()));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_NE(messages.shown[1].text.find("Show image log.txt"), std::string::npos);
}

TEST_F(LinkedPageAlbum, TheLogGoesWhereStartUpKeepsIt) {
    // The log path is taken as given rather than derived from the folder.
    logFile = folder / "data" / "Show image log.txt";
    std::filesystem::create_directory(folder / "data");
    const auto page = album(DocumentSnapshot{"", pictures(2), 3, {}, {}});
    ASSERT_TRUE(page);
    EXPECT_EQ(textOf(folder / "data" / "Show image log.txt"), *page + "\r\n");
    // Nothing is written under the default name in the folder itself.
    EXPECT_FALSE(std::filesystem::exists(folder / "Show image log.txt"));
}

// Another user's file that a name in the log's place points to.
struct ForeignName {
    // The name that labels the case in output.
    const char* what;
    // Turns the log path into something that leads to theirs.
    void (*make)(const std::filesystem::path& log, const std::filesystem::path& theirs);
    // Words the failure message must contain.
    const char* reason;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const ForeignName& value, std::ostream* out) {
    *out << value.what;
}

class LogNameNotItsOwn : public LinkedPageAlbum, public testing::WithParamInterface<ForeignName> {};

// Whatever stands at the log path, the album is still returned, the other file keeps its text, and
// one message names the log and the reason.
TEST_P(LogNameNotItsOwn, IsNeverWrittenThrough) {
    const auto theirs = folder / "their notes.txt";
    std::ofstream(theirs) << "their notes\n";
    GetParam().make(logFile, theirs);
    const auto page = album(DocumentSnapshot{"", pictures(1), 3, {}, {}});
    ASSERT_TRUE(page) << "the album still shows";
    EXPECT_EQ(textOf(theirs), "their notes\n");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find(logFile.string()), std::string::npos);
    EXPECT_NE(messages.shown[0].text.find(GetParam().reason), std::string::npos)
        << messages.shown[0].text;
}

// Three kinds of name: a symbolic link, a second hard link to the same file, and a pipe made with
// mkfifo at mode 0600.
INSTANTIATE_TEST_SUITE_P(
    Names, LogNameNotItsOwn,
    testing::Values(ForeignName{"symbolic link",
                                [](const auto& log, const auto& theirs) {
                                    std::filesystem::create_symlink(theirs, log);
                                },
                                "symbolic link"},
                    ForeignName{"hard link",
                                [](const auto& log, const auto& theirs) {
                                    // The hard link makes the log path and their file one file
                                    // under two names.
                                    std::filesystem::create_hard_link(theirs, log);
                                },
                                "linked to another name"},
                    ForeignName{"pipe",
                                [](const auto& log, const auto&) { ::mkfifo(log.c_str(), 0600); },
                                "not a regular file"}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

// A link that points to a file that does not exist yet must not bring that file into being.
TEST_F(LinkedPageAlbum, SymbolicLinkToAMissingFileCreatesNothing) {
    const auto theirs = folder / "elsewhere" / "created.txt";
    std::filesystem::create_directory(folder / "elsewhere");
    std::filesystem::create_symlink(theirs, logFile);
    ASSERT_TRUE(album(DocumentSnapshot{"", pictures(1), 3, {}, {}}));
    EXPECT_FALSE(std::filesystem::exists(theirs));
}

TEST_F(LinkedPageAlbum, LogAtItsLimitMovesAsideForANewOne) {
    const auto older = folder / "Show image log.txt.1";
    std::ofstream(older) << "oldest\n";
    std::ofstream(logFile) << "first album\r\n";
    // resize_file pads the log with zero bytes to exactly kAlbumLogLimit.
    std::filesystem::resize_file(logFile, kAlbumLogLimit);
    const auto page = album(DocumentSnapshot{"", pictures(2), 3, {}, {}});
    ASSERT_TRUE(page);
    EXPECT_TRUE(messages.shown.empty());
    // The new log holds only the new page and its CR LF.
    EXPECT_EQ(log(), *page + "\r\n");
    // The old log replaced ".1"; "oldest" is gone and the size is the limit.
    EXPECT_EQ(std::filesystem::file_size(older), kAlbumLogLimit);
    // 13 bytes is the length of "first album\r\n".
    EXPECT_EQ(textOf(older).substr(0, 13), "first album\r\n");
}

TEST_F(LinkedPageAlbum, LogBelowItsLimitKeepsGrowing) {
    std::ofstream(logFile) << "first album\r\n";
    // One byte below the limit, the log is appended to even though the result goes past the limit;
    // only its size before the write decides.
    std::filesystem::resize_file(logFile, kAlbumLogLimit - 1);
    const auto page = album(DocumentSnapshot{"", pictures(2), 3, {}, {}});
    ASSERT_TRUE(page);
    // The size grows by the page plus 2 bytes of CR LF.
    EXPECT_EQ(std::filesystem::file_size(logFile), kAlbumLogLimit - 1 + page->size() + 2);
    EXPECT_FALSE(std::filesystem::exists(folder / "Show image log.txt.1"));
}

TEST_F(LinkedPageAlbum, MovingTheLogAsideNeverWritesThroughALink) {
    const auto theirs = folder / "their notes.txt";
    std::ofstream(theirs) << "their notes\n";
    // ".1" is a link to their file before the log moves aside.
    std::filesystem::create_symlink(theirs, folder / "Show image log.txt.1");
    std::ofstream(logFile) << "first album\r\n";
    std::filesystem::resize_file(logFile, kAlbumLogLimit);
    ASSERT_TRUE(album(DocumentSnapshot{"", pictures(1), 3, {}, {}}));
    EXPECT_EQ(textOf(theirs), "their notes\n");
    // file_size follows links, so reading the limit shows that ".1" is now the moved log itself
    // and no longer the link.
    EXPECT_EQ(std::filesystem::file_size(folder / "Show image log.txt.1"), kAlbumLogLimit);
}

// --- The album of a page open in the browser, over a recorded document source. ---

class FixedDocument final : public DocumentSource {
public:
    // Holds one result and hands back a copy of it for every request.
    explicit FixedDocument(Result<DocumentSnapshot> document) : m_document(std::move(document)) {}
    // Records the target and the size mode asked for, then returns the stored result.
    Result<DocumentSnapshot> readDocument(const BrowserTarget& page, PictureSizes sizes) override {
        asked.push_back(page);
        askedSizes = sizes;
        return m_document;
    }
    // Each target asked for, in call order.
    std::vector<BrowserTarget> asked;
    // Starts as AsThePageGives, so a test can see it change to FillUnknown.
    PictureSizes askedSizes = PictureSizes::AsThePageGives;

private:
    Result<DocumentSnapshot> m_document;
};

TEST_F(LinkedPageAlbum, BrowserPageAlbumNeedsAPageAndLogsNothing) {
    FixedDocument document(DocumentSnapshot{"http://h/p.html", pictures(5), 30, {}, {}});
    // Without a target page, nothing is read and an exclamation message is shown.
    EXPECT_FALSE(browserPageAlbum(std::nullopt, document, folder, messages));
    EXPECT_TRUE(document.asked.empty());
    EXPECT_EQ(messages.shown.at(0), (Message{"Sorry,Image Preview cannot be created.", "Brisklet",
                                             MessageIcon::Exclamation}));

    const BrowserTarget browserPage{"A1", "page", "http://h/p.html"};
    const auto page = browserPageAlbum(browserPage, document, folder, messages);
    EXPECT_EQ(document.asked.at(0), browserPage);
    // The browser's page is read with unknown sizes filled in.
    EXPECT_EQ(document.askedSizes, PictureSizes::FillUnknown);
    ASSERT_TRUE(page);
    EXPECT_EQ(*page, expectedAlbum(pictures(5), folder.string()));
    // An album of a page open in the browser writes no log.
    EXPECT_FALSE(logExists());
}

} // namespace
