/*
 * Checks how a video gallery request is made from a page. videoList turns the page's player
 * sources into a comma-separated list of keys, and videoGalleryRequest writes them into the videos
 * request page. videoGalleryRequestPage ties this to a DocumentSource and shows a message instead
 * when there is no page to read. The cases pin down which sources count as video addresses and
 * which part of each is kept.
 */
#include "requests/VideoGalleryRequest.h"

#include "startup/AppState.h"
#include "support/ExpectedRequestPage.h"
#include "support/ExpectedScriptPolicy.h"
#include "support/RecordingMessageService.h"

#include <gtest/gtest.h>

using namespace brisklet;
using namespace brisklet::requests;

namespace {

const std::string V = "http://www.youtube.com/v/";
const std::string E = "http://www.youtube.com/embed/";

struct KeysCase {
    const char* name;
    std::vector<std::string> embeds;
    std::vector<std::string> iframes;
    std::string keys;
};

class VideoKeys : public testing::TestWithParam<KeysCase> {};

// Iframes are read only when the page has no embeds at all; an embed that is not a video address
// still blocks them. From embeds only the V prefix is removed, so an embed in the E form keeps its
// whole address. From iframes the E prefix is removed. Anything after the key, such as a query,
// stays.
TEST_P(VideoKeys, ComeFromEmbedsFirstElseIframes) {
    DocumentSnapshot document;
    document.embedSources = GetParam().embeds;
    document.iframeSources = GetParam().iframes;
    EXPECT_EQ(videoList(document), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, VideoKeys,
    testing::Values(
        KeysCase{
            "TwoEmbeds", {V + "abc123", V + "xyz789&hl=en&fs=1"}, {}, "abc123,xyz789&hl=en&fs=1"},
        KeysCase{"OneIframe", {}, {E + "k1?autoplay=1"}, "k1?autoplay=1"},
        KeysCase{
            "MixedSearchesEmbedsOnly", {"http://media.example/clip.swf"}, {E + "k1", E + "k2"}, ""},
        KeysCase{"EmbedKeepsEmbedAddress", {E + "k1"}, {}, E + "k1"},
        KeysCase{"UpperCaseDomainFails", {"http://www.YOUTUBE.COM/v/k1", V + "k2"}, {}, "k2"},
        KeysCase{"NonYouTubeSkipped", {}, {"http://maps.example/", E + "k3", ""}, "k3"},
        KeysCase{"NoPlayers", {}, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The domain is matched case-sensitively and must not start the address; a match at the first
// character, or an empty address, gives false.
TEST(isYouTubeAddress, NeedsTheDomainAfterTheFirstCharacter) {
    EXPECT_TRUE(isYouTubeAddress("http://www.youtube.com/v/x"));
    EXPECT_TRUE(isYouTubeAddress("xyoutube.com"));
    EXPECT_FALSE(isYouTubeAddress("youtube.com/v/x"));
    EXPECT_FALSE(isYouTubeAddress("http://www.YouTube.com/v/x"));
    EXPECT_FALSE(isYouTubeAddress(""));
}

TEST(VideoGalleryRequest, PageCarriesTheKeysAndAnEmptyTitle) {
    // The page is compared byte for byte, including the space after name= and value=, and
    // webTitles is sent with an empty value.
    const std::string Q = "\"";
    const std::string page = writeRequestPage(videoGalleryRequest("k1,k2"),
                                              "http://127.0.0.1:9/Quillfen", "/opt/brisklet");
    EXPECT_EQ(page, "<html><head> <title></title>" + test::kRequestPagePolicy +
                        "</head><body><form action=" + Q +
                        "http://127.0.0.1:9/Quillfen/VideosPage.php?title=" + Q + " method=" + Q +
                        "post" + Q + "><input type=" + Q + "hidden" + Q + " name= " + Q +
                        "websites" + Q + " value= " + Q + "k1,k2" + Q + "><input type=" + Q +
                        "hidden" + Q + " name= " + Q + "webTitles" + Q + " value= " + Q + Q +
                        "><input type=" + Q + "submit" + Q + " style=" + Q + "display:none" + Q +
                        " /> <img src=" + Q + "/opt/brisklet/Images/loading.gif" + Q +
                        "  /> </form><script type=" + Q + "text/javascript" + Q +
                        "> document.forms[0].submit() ;  </script> </body> </html>");
}

// Stands in for the page reader: it records the picture sizes it was asked for and returns one
// iframe whose key is k9.
class OneDocument final : public DocumentSource {
public:
    Result<DocumentSnapshot> readDocument(const BrowserTarget&, PictureSizes sizes) override {
        askedSizes = sizes;
        DocumentSnapshot document;
        document.iframeSources = {E + "k9"};
        return document;
    }
    std::optional<PictureSizes> askedSizes;
};

TEST(VideoGalleryRequestPage, NeedsAPageAndWritesTheRequest) {
    const std::string webSiteUrl = "http://127.0.0.1:9/Quillfen";
    test::RecordingMessageService messages;
    OneDocument pages;
    // Without a target the request fails with one exclamation message and the document is never
    // read, as askedSizes still being empty shows.
    EXPECT_FALSE(
        videoGalleryRequestPage(std::nullopt, pages, webSiteUrl, "/opt/brisklet", messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (Message{"Sorry,Youtube Preview cannot be created.", "Brisklet",
                                          MessageIcon::Exclamation}));
    EXPECT_FALSE(pages.askedSizes);

    const auto page = videoGalleryRequestPage(BrowserTarget{"P1", "page", "http://h/v.html"}, pages,
                                              webSiteUrl, "/opt/brisklet", messages);
    // Videos are read with the sizes as the page gives them, and the single iframe's key reaches
    // the request.
    EXPECT_EQ(pages.askedSizes, PictureSizes::AsThePageGives);
    ASSERT_TRUE(page);
    EXPECT_EQ(*page, test::expectedRequestPage("", webSiteUrl + "/VideosPage.php?title=",
                                               {{"websites", "k9"}, {"webTitles", ""}},
                                               "/opt/brisklet/Images/loading.gif"));
}

} // namespace
