/*
 * Checks the pages writeRequestPage builds for album gallery requests against pages assembled by
 * expectedRequestPage. It also checks the helpers those pages rest on: joinAddressList, which
 * joins addresses by commas and quotes those that would split, pathAddress for the program folder
 * in the loading picture, and the HTML and percent escapes. Titles and addresses are given hostile
 * values to show that each lands escaped inside its own attribute or element.
 */
#include "requests/RequestPage.h"

#include "common/HtmlEscape.h"
#include "support/ExpectedRequestPage.h"

#include <gtest/gtest.h>

using namespace brisklet;
using namespace brisklet::requests;

namespace {

// The page as the site expects it, from its documented pieces.
std::string expectedPage(const std::string& title, const std::string& encodedTitle,
                         const std::string& websites) {
    // The title goes into the form action percent-encoded and into the title element HTML-escaped,
    // so callers pass both forms. The loading picture sits under Images in the program folder.
    return test::expectedRequestPage(
        title, "http://127.0.0.1:9/Quillfen/ImagesPage.php?title=" + encodedTitle,
        {{"websites", websites}}, "/opt/brisklet/Images/loading.gif");
}

std::string albumPage(const std::vector<std::string>& addresses, const std::string& title) {
    return writeRequestPage(albumGalleryRequest(addresses, title), "http://127.0.0.1:9/Quillfen",
                            "/opt/brisklet");
}

TEST(AlbumGalleryRequest, PlainValuesGiveTheDocumentedPiecesExactly) {
    EXPECT_EQ(albumPage({}, ""), expectedPage("", "", ""));
    EXPECT_EQ(albumPage({"http://h/a.jpg"}, "Holiday"),
              expectedPage("Holiday", "Holiday", "http://h/a.jpg"));
    EXPECT_EQ(albumPage({"http://h/a.jpg", "http://h/b.jpg"}, "Holiday"),
              expectedPage("Holiday", "Holiday", "http://h/a.jpg,http://h/b.jpg"));
}

TEST(AlbumGalleryRequest, HostileValuesStayInsideTheirAttributes) {
    const std::string page =
        albumPage({R"(http://h/"><script>alert(1)</script>.jpg)", "javascript:alert(2)"},
                  "</title><script>x()</script> & Tom's");
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    // The title takes two escapes: as element text the apostrophe stays, while in the action it
    // becomes %27. The addresses take the attribute escape. The second address is kept as given,
    // since escaping changes only characters.
    EXPECT_EQ(page, expectedPage("&lt;/title&gt;&lt;script&gt;x()&lt;/script&gt; &amp; Tom's",
                                 "%3C%2Ftitle%3E%3Cscript%3Ex%28%29%3C%2Fscript%3E%20%26%20Tom%"
                                 "27s",
                                 "http://h/&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;.jpg,"
                                 "javascript:alert(2)"));
}

TEST(AddressList, EmptyValuesFollowTheAppendRule) {
    struct Case {
        std::vector<std::string> addresses;
        const char* list;
    } cases[] = {{{}, ""},
                 {{"a"}, "a"},
                 {{"", "", "a", "b"}, "a,b"},
                 {{"a", "", "b"}, "a,,b"},
                 {{"a", ""}, "a,"}};
    // The cases show the rule that a comma goes before a value only once the list is non-empty.
    // Leading empty values vanish and later ones keep their place: for a, empty, b the list grows
    // as a, then a, and then a,,b.
    for (const auto& c : cases)
        EXPECT_EQ(joinAddressList(c.addresses), c.list);
}

struct ListCase {
    const char* name;
    std::vector<std::string> addresses;
    std::string list;
};

class AddressListQuoting : public testing::TestWithParam<ListCase> {};

// An address is quoted when it holds a comma or starts with a double quote, and inside quotes each
// double quote is doubled. A quote in the middle with no comma leaves the address bare.
TEST_P(AddressListQuoting, QuotesOnlyAddressesThatWouldSplitOrOpenAQuote) {
    EXPECT_EQ(joinAddressList(GetParam().addresses), GetParam().list);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, AddressListQuoting,
    testing::Values(ListCase{"CommaInThePath",
                             {"http://h/a.jpg", "http://h/w_300,h_200/cat.jpg", "http://h/b.jpg"},
                             R"(http://h/a.jpg,"http://h/w_300,h_200/cat.jpg",http://h/b.jpg)"},
                    ListCase{"CommaAndQuotes",
                             {R"(http://h/say "hi",x.jpg)"},
                             R"("http://h/say ""hi"",x.jpg")"},
                    ListCase{"LeadingQuote", {R"("quoted".jpg)", "a"}, R"("""quoted"".jpg",a)"},
                    ListCase{"InnerQuoteAlone", {R"(http://h/a"b.jpg)"}, R"(http://h/a"b.jpg)"},
                    ListCase{"EmptyValueBesideQuoted", {"a", "", "b,c"}, R"(a,,"b,c")"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlbumGalleryRequest, LoadingPictureKeepsAProgramFolderWithAddressCharacters) {
    const std::string page = writeRequestPage(albumGalleryRequest({}, ""), "http://127.0.0.1:9",
                                              "/opt/My #1 ?100%/brisklet");
    // The folder's #, ? and % are percent-encoded so they are not read as fragment, query or
    // escape, while spaces stay. The two spaces before /> are part of the expected markup.
    EXPECT_NE(page.find(R"(<img src="/opt/My %231 %3F100%25/brisklet/Images/loading.gif"  />)"),
              std::string::npos)
        << page;
}

TEST(PathAddress, EncodesWhatWouldChangeTheAddressOrEndTheAttribute) {
    EXPECT_EQ(pathAddress("/usr/lib/brisklet"), "/usr/lib/brisklet");
    // UTF-8 bytes, spaces, parentheses and apostrophes pass through unchanged.
    EXPECT_EQ(pathAddress("/home/ann/Mes \xc3\xa9t\xc3\xa9s (2)/b'x"),
              "/home/ann/Mes \xc3\xa9t\xc3\xa9s (2)/b'x");
    // Tab and DEL are encoded too, along with the characters that start a fragment, query or
    // escape or that would close the quoted attribute.
    EXPECT_EQ(pathAddress("/a#b?c%d&e\"f<g>h\\i\tj\x7f"),
              "/a%23b%3Fc%25d%26e%22f%3Cg%3Eh%5Ci%09j%7F");
}

TEST(HtmlEscape, EachPlaceGetsItsOwnEscape) {
    EXPECT_EQ(escapeHtmlText(R"(<a href="x">Tom's & co</a>)"),
              R"(&lt;a href="x"&gt;Tom's &amp; co&lt;/a&gt;)");
    EXPECT_EQ(escapeHtmlAttribute(R"(a"b'c<d>&)"), "a&quot;b&#39;c&lt;d&gt;&amp;");
    // Each UTF-8 byte becomes its own upper-case %XX. Slash, ? and # are encoded here, unlike in
    // pathAddress, while letters, digits and -_.~ stay.
    EXPECT_EQ(percentEncode("Ünï cödé/?#"), "%C3%9Cn%C3%AF%20c%C3%B6d%C3%A9%2F%3F%23");
    EXPECT_EQ(percentEncode("Plain-Name_1.0~"), "Plain-Name_1.0~");
}

} // namespace
