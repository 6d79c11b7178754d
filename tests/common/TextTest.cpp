/*
 * Checks the UTF-8 text helpers: byte-level validity, dropping the last character, spotting
 * characters that break lines or steer the direction of text, and reading one code point. Validity
 * is table-driven. Each row's name becomes the test name through caseName and is what PrintTo
 * shows, so failures show the row name rather than raw bytes.
 */
#include "common/Text.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

struct Utf8Case {
    const char* what;
    std::string bytes;
    bool valid;
};

void PrintTo(const Utf8Case& value, std::ostream* out) {
    *out << value.what;
}

class Utf8Validity : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validity, FollowsTheEncodingRules) {
    EXPECT_EQ(isValidUtf8(GetParam().bytes), GetParam().valid);
}

// Byte sequences from the UTF-8 definition (RFC 3629): the shortest form of each code point,
// no surrogates, nothing above U+10FFFF.
INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Validity,
                         ::testing::Values(Utf8Case{"empty", "", true},
                                           Utf8Case{"ascii", "http://h/a.jpg", true},
                                           Utf8Case{"two bytes e acute", "\xC3\xA9", true},
                                           Utf8Case{"three bytes euro", "\xE2\x82\xAC", true},
                                           Utf8Case{"four bytes emoji", "\xF0\x9F\x98\x80", true},
                                           Utf8Case{"largest code point", "\xF4\x8F\xBF\xBF", true},
                                           Utf8Case{"nul inside", std::string("a\0b", 3), true},
                                           Utf8Case{"lone lead byte at the end", "page\xC3", false},
                                           Utf8Case{"lone continuation byte",
                                                    "a\xA9"
                                                    "b",
                                                    false},
                                           Utf8Case{"latin1 byte", "caf\xE9", false},
                                           Utf8Case{"lead byte then ascii",
                                                    "\xE2\x82"
                                                    "a",
                                                    false},
                                           Utf8Case{"overlong slash", "\xC0\xAF", false},
                                           Utf8Case{"overlong three bytes", "\xE0\x80\xAF", false},
                                           Utf8Case{"surrogate", "\xED\xA0\x80", false},
                                           Utf8Case{"above U+10FFFF", "\xF4\x90\x80\x80", false},
                                           Utf8Case{"invalid byte FF", "\xFF", false}),
                         [](const auto& info) {
                             return test::caseName(info.index, info.param.what);
                         });

// Each case removes exactly one code point, however many bytes it takes: one for the space, and
// two, three and four for the others. An empty string stays empty.
TEST(Text, WithoutLastCharacterDropsOneWholeSequence) {
    EXPECT_EQ(withoutLastCharacter("page "), "page");
    EXPECT_EQ(withoutLastCharacter("page\xC3\xA9"), "page");
    EXPECT_EQ(withoutLastCharacter("p\xE2\x82\xAC"), "p");
    EXPECT_EQ(withoutLastCharacter("\xF0\x9F\x98\x80"), "");
    EXPECT_EQ(withoutLastCharacter("a"), "");
    EXPECT_EQ(withoutLastCharacter(""), "");
}

TEST(Text, ControlCharactersBreakLinesOrSteerTheDirectionOfText) {
    // Besides ASCII controls and DEL, the list refuses C1 controls, the Unicode line and paragraph
    // separators, and the marks that set or override text direction. The last two rows show that a
    // break is still found after bytes that are not valid UTF-8.
    const std::string refused[] = {"a\rb",
                                   "a\nb",
                                   "a\tb",
                                   std::string("a\0b", 3),
                                   "\x1F",
                                   "a\x7F",
                                   "next line \xC2\x85",
                                   "C1 \xC2\x80 \xC2\x9F",
                                   "line separator \xE2\x80\xA8",
                                   "paragraph separator \xE2\x80\xA9",
                                   "right-to-left override \xE2\x80\xAEgnp.exe",
                                   "left-to-right embedding \xE2\x80\xAA",
                                   "pop \xE2\x80\xAC",
                                   "first strong isolate \xE2\x81\xA8",
                                   "pop isolate \xE2\x81\xA9",
                                   "left-to-right isolate \xE2\x81\xA6",
                                   "right-to-left mark \xE2\x80\x8F",
                                   "arabic letter mark \xD8\x9C",
                                   "stray byte then a break \xFF\n",
                                   "broken sequence then a break \xE2\x80\n"};
    for (const std::string& text : refused)
        EXPECT_TRUE(hasControlCharacter(text)) << testing::PrintToString(text);
    // Stray invalid bytes alone are not reported, so this is not a validity check. The zero-width
    // joiner and the no-break spaces count as text, and a percent-escaped override stays literal
    // characters, since nothing is decoded.
    const char* kept[] = {"http://h/a b.jpg",      "\xC3\xA9t\xC3\xA9",
                          "~!@#$%^&*()",           "no-break space \xC2\xA0",
                          "euro \xE2\x82\xAC",     "zero-width joiner \xE2\x80\x8D",
                          "ellipsis \xE2\x80\xA6", "narrow no-break space \xE2\x80\xAF",
                          "stray bytes \x85\xFF",  "%E2%80%AE escaped stays text"};
    for (const char* text : kept)
        EXPECT_FALSE(hasControlCharacter(text)) << text;
}

// The result carries the code point and its byte length. A length of 0 marks input that holds no
// whole valid character: empty, cut short, overlong, a surrogate or a lone continuation byte.
TEST(Text, CodePointAtReadsOneWholeCharacter) {
    EXPECT_EQ(codePointAt("a").value, U'a');
    EXPECT_EQ(codePointAt("\xE2\x80\xAEx").value, U'\u202E');
    EXPECT_EQ(codePointAt("\xE2\x80\xAEx").length, 3u);
    EXPECT_EQ(codePointAt("\xF0\x9F\x98\x80").length, 4u);
    for (const char* broken : {"", "\xE2\x80", "\xC0\xAF", "\xED\xA0\x80", "\x80"})
        EXPECT_EQ(codePointAt(broken).length, 0u) << testing::PrintToString(broken);
}

} // namespace
