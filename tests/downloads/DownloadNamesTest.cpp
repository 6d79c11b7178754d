/*
 * Tests downloadFileName, which turns an image address and a number into a file name. Each row
 * gives an address, a number and the exact expected name, and every result is also checked against
 * kMaxFileNameBytes. The first table covers where the name is taken from, numbering, decoding and
 * replacing unwanted characters. The second covers cutting long names to the byte limit without
 * splitting a character or an escape.
 */
#include "downloads/DownloadNames.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace brisklet;
using namespace std::string_literals;

namespace {

struct NameCase {
    const char* what;
    std::string address;
    int number;
    std::string expected;
};

void PrintTo(const NameCase& row, std::ostream* out) {
    *out << row.what;
}

class DownloadFileName : public ::testing::TestWithParam<NameCase> {};

// A number of 0 leaves the name unnumbered; any other number is written as " (N)" before the
// extension.
TEST_P(DownloadFileName, IsAPlainVisibleNameWithinTheLimit) {
    const std::string name = downloadFileName(GetParam().address, GetParam().number);
    EXPECT_EQ(name, GetParam().expected);
    EXPECT_LE(name.size(), kMaxFileNameBytes);
}

// Only the last path segment names the file. Query and fragment are cut off first, so slashes in
// them never choose the name. The number goes before the last dot. Leading dots are dropped, and a
// segment that is empty or only dots becomes "image". Escapes are decoded when they give valid
// UTF-8. Where an escaped byte is invalid, as in the "partly invalid" and "invalid and control"
// rows, the escapes beside it stay as typed too, and a raw invalid byte is written as an escape.
// Decoded slashes, controls and format or direction characters become "_".
INSTANTIATE_TEST_SUITE_P(
    Addresses, DownloadFileName,
    ::testing::Values(
        NameCase{"plain", "http://h/a/pic.jpg", 0, "pic.jpg"},
        NameCase{"numbered", "http://h/a/pic.jpg", 1, "pic (1).jpg"},
        NameCase{"numbered twice over", "http://h/a/pic.jpg", 12, "pic (12).jpg"},
        NameCase{"no extension", "http://h/a/pic", 2, "pic (2)"},
        NameCase{"two dots", "http://h/a/archive.tar.gz", 1, "archive.tar (1).gz"},
        NameCase{"no scheme", "pic.jpg", 0, "pic.jpg"},
        NameCase{"query left out", "http://h/a/pic.jpg?w=200&h=100", 0, "pic.jpg"},
        NameCase{"fragment left out", "http://h/a/pic.jpg#top", 0, "pic.jpg"},
        NameCase{"query names a file", "http://h/a.png?x=/etc/passwd", 0, "a.png"},
        NameCase{"query names a folder", "http://h/photo.jpg?from=/gallery/2024", 0, "photo.jpg"},
        NameCase{"query without scheme", "a.png?x=/etc/passwd", 0, "a.png"},
        NameCase{"fragment with slashes", "http://h/pic.jpg#/x/y.gif", 0, "pic.jpg"},
        NameCase{"query of a script", "http://h/show.php?id=7", 1, "show (1).php"},
        NameCase{"only a query", "http://h/?id=7", 0, "image"},
        NameCase{"folder", "http://h/gallery/", 0, "image"},
        NameCase{"folder numbered", "http://h/gallery/", 3, "image (3)"},
        NameCase{"dot", "http://h/gallery/.", 0, "image"},
        NameCase{"dot dot", "http://h/gallery/..", 0, "image"}, NameCase{"empty", "", 0, "image"},
        NameCase{"trailing dots", "http://h/a/pic...", 0, "pic..."},
        NameCase{"hidden file", "http://h/home/.bash_profile", 0, "bash_profile"},
        NameCase{"hidden file numbered", "http://h/a/.hidden", 1, "hidden (1)"},
        NameCase{"only an extension", "http://h/a/.png", 0, "png"},
        NameCase{"three dots", "http://h/a/...", 0, "image"},
        NameCase{"encoded dot", "http://h/%2Ebashrc", 0, "bashrc"},
        NameCase{"encoded dot dot", "http://h/%2E%2E", 0, "image"},
        NameCase{"encoded slashes", "http://h/%2F..%2F", 0, "_.._"},
        NameCase{"encoded climb", "http://h/..%2F..%2Fetc%2Fpasswd", 0, "_.._etc_passwd"},
        NameCase{"non-ASCII kept", "http://h/a/bild-\xC3\xA4.png", 1, "bild-\xC3\xA4 (1).png"},
        NameCase{"non-ASCII decoded", "http://h/%C3%BCn%C3%AF.png", 0, "\xC3\xBCn\xC3\xAF.png"},
        NameCase{"lower-case escapes", "http://h/%e6%97%a5.gif", 0, "\xE6\x97\xA5.gif"},
        NameCase{"percent sign", "http://h/100%25.png", 0, "100%.png"},
        NameCase{"not an escape", "http://h/%zz%4.png", 0, "%zz%4.png"},
        NameCase{"encoded controls", "http://h/a%0Ab%09c%00d%7F.png", 0, "a_b_c_d_.png"},
        NameCase{"raw controls", "http://h/a\x01z\rq\0x.png"s, 0, "a_z_q_x.png"},
        NameCase{"C1 control", "http://h/x%C2%85y.png", 0, "x_y.png"},
        NameCase{"right-to-left override", "http://h/%E2%80%AEgnp.exe", 0, "_gnp.exe"},
        NameCase{"raw right-to-left override", "http://h/\xE2\x80\xAEgnp.exe", 0, "_gnp.exe"},
        NameCase{"isolates", "http://h/%E2%81%A6a%E2%81%A9.png", 0, "_a_.png"},
        NameCase{"right-to-left mark", "http://h/a%E2%80%8F.png", 0, "a_.png"},
        NameCase{"zero-width space", "http://h/a%E2%80%8Bb.png", 0, "a_b.png"},
        NameCase{"zero-width joiner", "http://h/a%E2%80%8Db.png", 0, "a_b.png"},
        NameCase{"byte order mark", "http://h/%EF%BB%BFpic.png", 0, "_pic.png"},
        NameCase{"soft hyphen", "http://h/pic%C2%ADture.png", 0, "pic_ture.png"},
        NameCase{"tag character", "http://h/a%F3%A0%80%81.png", 0, "a_.png"},
        NameCase{"line separator", "http://h/a%E2%80%A8b.png", 0, "a_b.png"},
        NameCase{"visible punctuation kept", "http://h/a%E2%80%A6b%E2%80%94c.png", 0,
                 "a\xE2\x80\xA6"
                 "b\xE2\x80\x94"
                 "c.png"},
        NameCase{"invalid byte", "http://h/%FF%FE.png", 0, "%FF%FE.png"},
        NameCase{"partly invalid", "http://h/%C3%BC%FF.png", 0, "%C3%BC%FF.png"},
        NameCase{"overlong slash", "http://h/a%C0%AFb.png", 0, "a%C0%AFb.png"},
        NameCase{"surrogate", "http://h/%ED%A0%80.png", 0, "%ED%A0%80.png"},
        NameCase{"beyond Unicode", "http://h/%F4%90%80%80.png", 0, "%F4%90%80%80.png"},
        NameCase{"truncated character", "http://h/ab%C3.png", 0, "ab%C3.png"},
        NameCase{"raw invalid byte",
                 "http://h/a\xFF"
                 "b.png",
                 0, "a%FFb.png"},
        NameCase{"invalid and control", "http://h/%FF%0A.png", 0, "%FF%0A.png"}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

// Repeats a piece count times, to build long runs of multi-byte characters and escapes.
std::string times(int count, const std::string& piece) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

const std::string kU = "\xC3\xBC";            // "ü", two bytes
const std::string kFace = "\xF0\x9F\x98\x80"; // a face, four bytes

// Every expected name here is at most 255 bytes: 250 'a' plus ".jpeg" make 255, and with " (7)"
// the stem is cut to 246. A tail of 300 letters is no extension, so "x." keeps 253 of them. A
// character that would pass the limit is dropped whole: 249 'a', one two-byte character and
// ".jpeg" would make 256, while 248 leave room for it. An undecodable "%FF" is kept as three
// bytes, so 83 of them fit (249 + 4 = 253), and an 84th would give 256.
INSTANTIATE_TEST_SUITE_P(
    LongNamesAreCutBeforeTheExtensionOnWholeCharacters, DownloadFileName,
    ::testing::Values(NameCase{"ASCII", "http://h/" + std::string(300, 'a') + ".jpeg", 0,
                               std::string(250, 'a') + ".jpeg"},
                      NameCase{"ASCII numbered", "http://h/" + std::string(300, 'a') + ".jpeg", 7,
                               std::string(246, 'a') + " (7).jpeg"},
                      NameCase{"overlong tail is no extension",
                               "http://h/x." + std::string(300, 'b'), 0,
                               "x." + std::string(253, 'b')},
                      NameCase{"two-byte character across the cut",
                               "http://h/" + std::string(249, 'a') + times(3, kU) + ".jpeg", 0,
                               std::string(249, 'a') + ".jpeg"},
                      NameCase{"two-byte character just fits",
                               "http://h/" + std::string(248, 'a') + times(3, kU) + ".jpeg", 0,
                               std::string(248, 'a') + kU + ".jpeg"},
                      NameCase{"four-byte character across the cut",
                               "http://h/" + std::string(250, 'a') + kFace + ".png", 0,
                               std::string(250, 'a') + ".png"},
                      NameCase{"decoded characters count",
                               "http://h/" + times(130, "%C3%BC") + ".png", 0,
                               times(125, kU) + ".png"},
                      NameCase{"escape across the cut", "http://h/" + times(100, "%FF") + ".png", 0,
                               times(83, "%FF") + ".png"},
                      NameCase{"escape one byte over the cut",
                               "http://h/" + std::string(1, 'a') + times(100, "%FF") + ".png", 0,
                               "a" + times(83, "%FF") + ".png"}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

} // namespace
