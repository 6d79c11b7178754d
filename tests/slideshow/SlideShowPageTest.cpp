/*
 * Tests writeSlideShowPage by rebuilding, piece by piece, the exact text it must return and
 * comparing the two byte for byte. expectedPage assembles the parts in order: a head with a script
 * policy, a script holding the settings and the SLIDES array, a table toolbar of picture links,
 * then the stored player fragment, a startSS() call, and closing tags. Exact comparisons run for
 * 1, 8 and 9 addresses, for every second picture of a document, and for plain and non-ASCII
 * addresses. Other tests cover the empty-list case, the untouched fragment, caption cycling, and
 * escaping of odd addresses and folder names.
 */
#include "slideshow/SlideShowPage.h"

#include "pages/DocumentSnapshot.h"
#include "slideshow/PlayerFragment.h"
#include "slideshow/SlideCaption.h"
#include "support/ExpectedScriptPolicy.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace brisklet;
using namespace brisklet::slideshow;

namespace {

// Page lines end with CR LF, the same as the stored fragment, whose first line ending is checked
// below.
const std::string NL = "\r\n";
const std::string Q = "\"";
// The program folder passed to the writer. Every toolbar picture address starts with this folder
// followed by /Images/.
const std::string folder = "/usr/lib/brisklet";

// The file is read in binary so its CR LF bytes reach the comparison unchanged. An unreadable file
// yields an empty string, which AppendsTheStoredPlayerUnchanged rejects.
std::string fragmentAsStored() {
    std::ifstream file(BRISKLET_PLAYER_FRAGMENT, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A toolbar anchor whose href does nothing, while its onclick runs the call. Both texts must
// appear among the handlers the script policy allows.
std::string linkStart(const std::string& call) {
    return "<a href=" + Q + "javascript:;" + Q + " onclick=" + Q + call + Q + ">";
}

// The first toolbar form: two spaces before border and no alt. The tag is left open so the caller
// can close it with "></a>" or ">".
std::string shortPicture(const std::string& file, const std::string& width) {
    return "<img src=" + Q + folder + file + Q + " width=" + Q + width + Q + " height=" + Q + "32" +
           Q + "  border=" + Q + "0" + Q;
}

// The second toolbar form: identical to shortPicture except for an empty alt attribute with a
// single space before border.
std::string pictureWithEmptyText(const std::string& file, const std::string& width) {
    return "<img src=" + Q + folder + file + Q + " width=" + Q + width + Q + " height=" + Q + "32" +
           Q + " alt=" + Q + Q + " border=" + Q + "0" + Q;
}

// The text of the head's script element up to its slide entries.
std::string expectedScriptStart() {
    // Seven comment and statement pairs, written in this order. Spacing must match exactly,
    // including the trailing space in "duration = 1.5; ".
    const std::string comments[] = {
        "// transition effect. number between 0 and 23, 23 is random effect",
        "// transition duration. number of seconds effect lasts",
        "// seconds to diaply each image?",
        "// width of stage (first image)",
        "// height of stage",
        "// zoom width by (add or subtracts this many pixels from image width)",
        "// zoom height by "};
    const std::string statements[] = {"effect = 23;", "duration = 1.5; ", "display = 4;",
                                      "oW = 600;",    "oH = 450;",        "zW = 40;",
                                      "zH = 30;"};
    std::string script = NL;
    for (int group = 0; group < 7; ++group)
        script += comments[group] + NL + statements[group] + NL;
    script += "// path to image/name of image in slide show. this will also preload all images" +
              NL +
              "// each element in the array must be in sequential order starting with zero (0" + NL;
    return script + "SLIDES = new Array(); " + NL;
}

// For example, expectedEntry(0, "a", "Office") gives SLIDES[0]  =["a" , "Office"];\r\n, with two
// spaces before '='.
std::string expectedEntry(int index, const std::string& address, const std::string& caption) {
    return "SLIDES[" + std::to_string(index) + "]  =" + "[" + Q + address + Q + " , " + Q +
           caption + Q + "];" + NL;
}

// Preloads the show: one Image per SLIDES entry, each with src set to that entry's address.
const std::string scriptTail = "S = new Array();" + NL + "for(a = 0; a < SLIDES.length; a++){" +
                               NL + "S[a] = new Image(); S[a].src  = SLIDES[a][0];" + NL + "}" + NL;

// The body and outer table share one gradient style. Hidden form fields hold currSlide, starting
// at 0, and delay. The buttons follow in order: play, stop, separator, previous, next, separator,
// the two zooms, separator, reset. Line breaks appear between some buttons and not others, and the
// page must reproduce exactly that pattern.
std::string expectedBodyAndToolbar() {
    const std::string G =
        "filter:progid:DXImageTransform.Microsoft.Gradient(endColorstr='#C0CFE2', "
        "startColorstr='#FFFFFF', gradientType='0');";
    std::string text = "</head>";
    text += "<body  style=" + Q + G + Q + ">" + "<table " + " style=" + Q + G + Q + " border=" + Q +
            "0" + Q + " cellpadding=" + Q + "3" + Q + " cellspacing=" + Q + "0" + Q +
            " style=" + Q + "border: white outset 2px;" + Q + " width=" + Q + "100%" + Q +
            "  height=" + Q + "100%" + Q + ">" + NL;
    text += "<form name=" + Q + "_slideShow" + Q + ">" + NL;
    text += "<input type=" + Q + "Hidden" + Q + "  name=" + Q + "currSlide" + Q + " value=" + Q +
            "0" + Q + ">" + NL;
    text += "<input type=" + Q + "Hidden" + Q + " name=" + Q + "delay" + Q + ">" + NL;
    text += "<tr>" + NL + "<td valign=" + Q + "top" + Q + " >" + NL;
    text += "<table border=" + Q + "0" + Q + " bgcolor=" + Q + "#fcf9e8" + Q + " cellpadding=" + Q +
            "0" + Q + " cellspacing=" + Q + "0" + Q + " style=" + Q + "border: white inset 2px;" +
            Q + " width=" + Q + "100%" + Q + "><tr><td align=" + Q + "center" + Q + " >" + NL;
    const std::string endLink = "></a>";
    text += linkStart("startSS()") + NL;
    text += shortPicture("/Images/toolplay.gif", "30") + endLink;
    text += linkStart("stopSS()");
    text += shortPicture("/Images/toolstop.gif", "30") + endLink;
    text += shortPicture("/Images/toolsep.gif", "5") + ">" + NL;
    text += linkStart("prevSS()") + NL;
    text += pictureWithEmptyText("/Images/toolprev.gif", "30") + endLink + NL;
    text += linkStart("nextSS()") + NL;
    text += pictureWithEmptyText("/Images/toolnext.gif", "30") + endLink + NL;
    text += pictureWithEmptyText("/Images/toolsep.gif", "5") + ">" + NL;
    text += linkStart("zoomOut(zW, zH)") + NL;
    text += pictureWithEmptyText("/Images/toolin.gif", "30") + endLink + NL;
    text += linkStart("zoomIn(zW, zH)") + NL;
    text += pictureWithEmptyText("/Images/toolout.gif", "30") + endLink;
    text += pictureWithEmptyText("/Images/toolsep.gif", "5") + ">";
    text += linkStart("resetZoom()");
    text += pictureWithEmptyText("/Images/toolreset.gif", "30") + endLink;
    return text;
}

std::string expectedPage(const std::vector<std::string>& addresses) {
    // Captions repeat every eight entries, because the caption is taken at index % 8, so entry 8
    // is "Office" again.
    const std::string captions[] = {"Office",     "Front left",          "Back left",
                                    "Sign",       "Front left close up", "Office color board",
                                    "Back right", "Back middle"};
    std::string slidesScript = expectedScriptStart();
    for (std::size_t index = 0; index < addresses.size(); ++index)
        slidesScript +=
            expectedEntry(static_cast<int>(index), addresses[index], captions[index % 8]);
    slidesScript += scriptTail;
    // The stored player ends inside its script element, which the page closes.
    const std::string fragment = fragmentAsStored();
    // The player's script body: everything after the fragment's last "<script>" tag (8 characters
    // long), plus the startSS() call the page appends. This is the second script the policy must
    // allow.
    const std::string playerScript =
        fragment.substr(fragment.rfind("<script>") + 8) + "startSS();" + NL;
    // The policy receives both script bodies and the eight inline handler texts the toolbar uses,
    // including the href text "javascript:;".
    const std::string policy =
        test::expectedScriptPolicy({slidesScript, playerScript},
                                   {"javascript:;", "startSS()", "stopSS()", "prevSS()", "nextSS()",
                                    "zoomOut(zW, zH)", "zoomIn(zW, zH)", "resetZoom()"},
                                   true);
    // The fragment is copied whole, and the closing script, body and html tags end the script
    // element the fragment leaves open.
    return "<html>" + std::string("<head>") +
           "<title>Image Slide Show Script with zoom in and out</title>" + policy + "</head>" + NL +
           "<script>" + slidesScript + "</script>" + NL + expectedBodyAndToolbar() + fragment +
           "startSS();" + NL + "</script></body></html>";
}

// For example, numberedAddresses(3, "s") gives s0.jpg, s1.jpg and s2.jpg.
std::vector<std::string> numberedAddresses(int count, const std::string& stem) {
    std::vector<std::string> addresses;
    for (int number = 0; number < count; ++number)
        addresses.push_back(stem + std::to_string(number) + ".jpg");
    return addresses;
}

// Every image gets the same numbers and no optional value, so entries differ only in their
// address.
DocumentSnapshot galleryOf(int pictureCount) {
    DocumentSnapshot document;
    for (const std::string& address : numberedAddresses(pictureCount, "http://gallery.test/p"))
        document.images.push_back({address, 100, 80, std::nullopt});
    return document;
}

} // namespace

class SlideShowPageRows : public testing::TestWithParam<int> {};

// 8 addresses use each caption exactly once, and 9 addresses wrap the ninth entry back to
// "Office".
TEST_P(SlideShowPageRows, WritesTheExactPageForTheImageList) {
    const auto addresses = numberedAddresses(GetParam(), "http://pictures.test/a/");

    const auto page = writeSlideShowPage(addresses, folder);

    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(*page, expectedPage(addresses));
}

INSTANTIATE_TEST_SUITE_P(OneEightAndNineRows, SlideShowPageRows, testing::Values(1, 8, 9),
                         [](const auto& info) { return std::to_string(info.param) + "Rows"; });

struct GalleryCase {
    int pictures;
    std::vector<std::string> slides;
};

class SlideShowFromGallery : public testing::TestWithParam<GalleryCase> {};

TEST_P(SlideShowFromGallery, TakesEverySecondPictureOfTheDocument) {
    // Keeps the images at indexes 0, 2, 4 and so on: five pictures give p0, p2 and p4, and one
    // picture gives p0.
    const auto addresses = everySecondPicture(galleryOf(GetParam().pictures));

    EXPECT_EQ(addresses, GetParam().slides);
    const auto page = writeSlideShowPage(addresses, folder);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(*page, expectedPage(GetParam().slides));
}

INSTANTIATE_TEST_SUITE_P(
    OneAndFivePictures, SlideShowFromGallery,
    testing::Values(GalleryCase{1, {"http://gallery.test/p0.jpg"}},
                    GalleryCase{5,
                                {"http://gallery.test/p0.jpg", "http://gallery.test/p2.jpg",
                                 "http://gallery.test/p4.jpg"}}),
    [](const auto& info) { return std::to_string(info.param.pictures) + "Pictures"; });

// No addresses means no page at all, whether the list is empty directly or comes from a document
// with no images.
TEST(SlideShowPage, WritesNothingWithoutPictures) {
    EXPECT_FALSE(writeSlideShowPage({}, folder).has_value());
    EXPECT_FALSE(writeSlideShowPage(everySecondPicture(galleryOf(0)), folder).has_value());
}

TEST(SlideShowPage, AppendsTheStoredPlayerUnchanged) {
    const std::string stored = fragmentAsStored();

    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(std::string(playerFragment()), stored);
    // The first LF must follow a CR; only the first line break is checked.
    EXPECT_EQ(stored.find('\n'), stored.find("\r\n") + 1) << "lines end with CR LF";
    // The last 8 bytes must be "// -->\r\n", the point inside the script where expectedPage adds
    // startSS() and the closing tags.
    EXPECT_EQ(stored.rfind("// -->\r\n"), stored.size() - 8) << "ends inside the script";
}

TEST(SlideCaption, CyclesThroughEightCaptionsAndIsEmptyOtherwise) {
    // Counters 1 to 8 map to the captions in order. 0, 9, negative values and the int16 maximum
    // all give empty text, so slideCaption itself never wraps.
    const std::pair<std::int16_t, std::string_view> rows[] = {{1, "Office"},
                                                              {2, "Front left"},
                                                              {3, "Back left"},
                                                              {4, "Sign"},
                                                              {5, "Front left close up"},
                                                              {6, "Office color board"},
                                                              {7, "Back right"},
                                                              {8, "Back middle"},
                                                              {0, ""},
                                                              {9, ""},
                                                              {-1, ""},
                                                              {32767, ""}};
    for (const auto& [counter, caption] : rows)
        EXPECT_EQ(slideCaption(counter), caption) << counter;
}

// Addresses that would end the string or the script if written as they are. The page must
// keep them whole inside their entry; the engine test checks what the browser reads back.
struct OddAddress {
    const char* name;
    std::string address;
};

class SlideShowAddressEscaping : public testing::TestWithParam<OddAddress> {};

TEST_P(SlideShowAddressEscaping, KeepsTheAddressInsideItsEntry) {
    const auto page = writeSlideShowPage({GetParam().address}, folder);
    ASSERT_TRUE(page.has_value());

    // The two markers enclose the single entry. The end marker also requires the caption "Office"
    // and requires the preload loop to follow immediately.
    const std::size_t start = page->find("SLIDES[0]  =[\"");
    const std::size_t end = page->find("\" , \"Office\"];\r\nS = new Array();");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string written = page->substr(start, end - start);
    // Inside the entry, a raw line break would end the string literal, and a raw '<' could begin
    // "</script" or "<!--" and change how the script element is read.
    EXPECT_EQ(written.find_first_of("\r\n<"), std::string::npos) << written;
    // The line separator bytes must not appear raw; only an escaped form may.
    EXPECT_EQ(written.find("\xe2\x80\xa8"), std::string::npos) << "a line separator";
    // The search starts at 14, the length of the start marker, so the entry's own opening quote is
    // skipped.
    for (std::size_t quote = written.find('"', 14); quote != std::string::npos;
         quote = written.find('"', quote + 1)) {
        std::size_t backslashes = 0;
        // Every later quote needs an odd run of backslashes before it. \" counts 1 and passes. \\"
        // counts 2 and fails, because that backslash escapes the backslash and the quote then ends
        // the string.
        while (written[quote - 1 - backslashes] == '\\')
            ++backslashes;
        EXPECT_EQ(backslashes % 2, 1u) << "unescaped quote in " << written;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlideShowAddressEscaping,
    testing::Values(OddAddress{"Quote", "http://x.test/a\"b.jpg"},
                    OddAddress{"BackslashBeforeQuote", "http://x.test/a\\\"b.jpg"},
                    OddAddress{"ScriptEnd", "http://x.test/</script><script>bad()</script>.jpg"},
                    OddAddress{"CommentAndScriptStart", "http://x.test/<!--<script>.jpg"},
                    OddAddress{"LineBreak", "http://x.test/a\r\nb"},
                    OddAddress{"LineSeparator", "http://x.test/line\xe2\x80\xa8sep.jpg"}),
    [](const testing::TestParamInfo<OddAddress>& info) { return info.param.name; });

TEST(SlideShowPage, WritesPlainAndNonAsciiAddressesAsTheyAre) {
    const std::vector<std::string> addresses = {
        "http://x.test/caf\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac.jpg", "http://x.test/a'b&c=d%20e.jpg",
        "file:///home/user/Pictures/p.png"};

    // Non-ASCII bytes, an apostrophe, an ampersand, a percent sequence and a file address all
    // appear exactly as given, since the page is compared in full.
    EXPECT_EQ(writeSlideShowPage(addresses, folder), expectedPage(addresses));
}

TEST(SlideShowPage, EncodesAProgramFolderThatWouldChangeThePictureAddresses) {
    // The folder name holds &, a space, quotes, #, ? and %.
    const auto page = writeSlideShowPage({"http://x.test/a.jpg"}, "/opt/b&w \"x\"/#1?%");
    ASSERT_TRUE(page.has_value());

    // &, the quotes, #, ? and % are percent-encoded while the space stays, so the toolbar address
    // is not cut short at # or ? and still points into the folder.
    EXPECT_NE(page->find("<img src=\"/opt/b%26w %22x%22/%231%3F%25/Images/toolplay.gif\""),
              std::string::npos);
}
