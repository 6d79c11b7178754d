/*
 * Builds the whole slide-show page as one string. writeSlideShowPage appends the pieces in a fixed
 * order: the head script, one SLIDES entry per address, the script tail and body start, the
 * toolbar, the player fragment and the page end. Only then does it compute the script policy over
 * that text and the toolbar handlers, and put the head start and the policy in front. The toolbar
 * table feeds three places: the toolbar that is written, the handler list given to the policy, and
 * the size estimate used to reserve the string once. A change to a piece's text therefore shows up
 * in the estimate without extra work.
 */
#include "slideshow/SlideShowPage.h"

#include "common/HtmlEscape.h"
#include "common/ScriptPolicy.h"
#include "slideshow/PageValueEscaping.h"
#include "slideshow/PlayerFragment.h"
#include "slideshow/SlideCaption.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace brisklet::slideshow {

namespace {

// The page's script policy goes between the two.
constexpr std::string_view headStart =
    "<html><head><title>Image Slide Show Script with zoom in and out</title>";
// Comes right after the policy element that writeSlideShowPage inserts later. It opens the script
// element that stays open through every slide entry, until scriptTailAndBodyStart closes it.
constexpr std::string_view head =
    "</head>\r\n"
    "<script>\r\n"
    "// transition effect. number between 0 and 23, 23 is random effect\r\n"
    "effect = 23;\r\n"
    "// transition duration. number of seconds effect lasts\r\n"
    "duration = 1.5; \r\n"
    "// seconds to diaply each image?\r\n"
    "display = 4;\r\n"
    "// width of stage (first image)\r\n"
    "oW = 600;\r\n"
    "// height of stage\r\n"
    "oH = 450;\r\n"
    "// zoom width by (add or subtracts this many pixels from image width)\r\n"
    "zW = 40;\r\n"
    "// zoom height by \r\n"
    "zH = 30;\r\n"
    "// path to image/name of image in slide show. this will also preload all images\r\n"
    "// each element in the array must be in sequential order starting with zero (0\r\n"
    "SLIDES = new Array(); \r\n";

// The four pieces of one slide entry. For index 3 they give SLIDES[3]  =["<escaped address>" ,
// "Sign"]; followed by CRLF, because index 3 gets caption counter 4.
constexpr std::string_view entryStart = "SLIDES[";
constexpr std::string_view entryAddress = "]  =[\"";
constexpr std::string_view entryCaption = "\" , \"";
constexpr std::string_view entryEnd = "\"];\r\n";

// Lets the same gradient style appear twice inside one string literal through literal
// concatenation. It is undefined right after use so it cannot leak into later code.
#define BRISKLET_GRADIENT                                                                          \
    "filter:progid:DXImageTransform.Microsoft.Gradient(endColorstr='#C0CFE2', "                    \
    "startColorstr='#FFFFFF', gradientType='0');"

// Closes the head script after preloading each slide: S[a] is an Image whose source is
// SLIDES[a][0], the address part of each entry. It then opens the body, the _slideShow form with
// its hidden currSlide and delay fields, and the table cell the toolbar is written into.
constexpr std::string_view scriptTailAndBodyStart =
    "S = new Array();\r\n"
    "for(a = 0; a < SLIDES.length; a++){\r\n"
    "S[a] = new Image(); S[a].src  = SLIDES[a][0];\r\n"
    "}\r\n"
    "</script>\r\n"
    "</head>"
    "<body  style=\"" BRISKLET_GRADIENT "\"><table  style=\"" BRISKLET_GRADIENT "\""
    " border=\"0\" cellpadding=\"3\" cellspacing=\"0\" style=\"border: white outset 2px;\""
    " width=\"100%\"  height=\"100%\">\r\n"
    "<form name=\"_slideShow\">\r\n"
    "<input type=\"Hidden\"  name=\"currSlide\" value=\"0\">\r\n"
    "<input type=\"Hidden\" name=\"delay\">\r\n"
    "<tr>\r\n"
    "<td valign=\"top\" >\r\n"
    "<table border=\"0\" bgcolor=\"#fcf9e8\" cellpadding=\"0\" cellspacing=\"0\""
    " style=\"border: white inset 2px;\" width=\"100%\"><tr><td align=\"center\" >\r\n";

#undef BRISKLET_GRADIENT

// Finishes the script element the player fragment leaves open: it calls startSS() and then closes
// the script, the body and the page.
constexpr std::string_view pageEnd = "startSS();\r\n</script></body></html>";

// One toolbar item: a link start calling `call`, then `text`; or, without a call, a picture
// whose address is the program folder followed by `text`.
struct ToolbarItem {
    // Empty for a picture item; for a link item, the script written into the onclick attribute.
    std::string_view call;
    // Written after the link start or after the folder address. Picture items carry the rest of
    // the img tag and often the </a> that closes the preceding link.
    std::string_view text;
};

// Given to the policy as the script of every toolbar link's href.
constexpr std::string_view linkAddress = "javascript:;";
// Repeats linkAddress as its href. toolbarHandlers reports linkAddress to the policy, so these two
// texts have to stay the same.
constexpr std::string_view linkStart = "<a href=\"javascript:;\" onclick=\"";
constexpr std::string_view linkStartEnd = "\">";
constexpr std::string_view pictureStart = "<img src=\"";

// Items come in pairs: a link item opens <a ... onclick="call"> and the picture item after it
// closes the link with </a>. For example, startSS() is followed by toolplay.gif. Eight items carry
// a call. The last one, fitSS(), closes its own link with the text Fit and has no picture.
constexpr std::array<ToolbarItem, 19> toolbar = {{
    {"startSS()", "\r\n"},
    {{}, "/Images/toolplay.gif\" width=\"30\" height=\"32\"  border=\"0\"></a>"},
    {"stopSS()", {}},
    {{}, "/Images/toolstop.gif\" width=\"30\" height=\"32\"  border=\"0\"></a>"},
    {{}, "/Images/toolsep.gif\" width=\"5\" height=\"32\"  border=\"0\">\r\n"},
    {"prevSS()", "\r\n"},
    {{}, "/Images/toolprev.gif\" width=\"30\" height=\"32\" alt=\"\" border=\"0\"></a>\r\n"},
    {"nextSS()", "\r\n"},
    {{}, "/Images/toolnext.gif\" width=\"30\" height=\"32\" alt=\"\" border=\"0\"></a>\r\n"},
    {{}, "/Images/toolsep.gif\" width=\"5\" height=\"32\" alt=\"\" border=\"0\">\r\n"},
    {"zoomOut(zW, zH)", "\r\n"},
    {{}, "/Images/toolin.gif\" width=\"30\" height=\"32\" alt=\"\" border=\"0\"></a>\r\n"},
    {"zoomIn(zW, zH)", "\r\n"},
    {{}, "/Images/toolout.gif\" width=\"30\" height=\"32\" alt=\"\" border=\"0\"></a>"},
    {{}, "/Images/toolsep.gif\" width=\"5\" height=\"32\" alt=\"\" border=\"0\">"},
    {"resetZoom()", {}},
    {{}, "/Images/toolreset.gif\" width=\"30\" height=\"32\" alt=\"\" border=\"0\"></a>"},
    // Past the documented toolbar: fitting the picture to the window, the interval and the
    // slide's place in the show.
    {{}, "/Images/toolsep.gif\" width=\"5\" height=\"32\" alt=\"\" border=\"0\">"},
    {"fitSS()", "Fit</a>"},
}};

// Written as the select's onchange and also listed among the handlers, so the policy covers it.
constexpr std::string_view intervalCall = "setDelay(this.value)";
constexpr std::string_view intervalStart =
    "<select name=\"interval\" title=\"Seconds each picture stays\" onchange=\"";
constexpr std::string_view intervalOptionsEnd = "\">";
constexpr std::string_view optionStart = "<option value=\"";
constexpr std::string_view optionMiddle = "\">";
constexpr std::string_view optionEnd = " s</option>";
constexpr std::string_view intervalEnd = "</select>";
// Digits of the longest interval, 15. Each option writes its number twice, as value and as label,
// so the estimate counts it twice.
constexpr std::size_t longestInterval = 2;
// An empty span, written last in the toolbar.
constexpr std::string_view position = "<span id=\"position\"></span>";

// The script outside script elements: the links' address and their click handlers.
std::vector<std::string_view> toolbarHandlers() {
    // Order: linkAddress, then each non-empty call in table order, then intervalCall. The current
    // table gives 10 entries.
    std::vector<std::string_view> handlers = {linkAddress};
    for (const ToolbarItem& item : toolbar) {
        if (!item.call.empty())
            handlers.push_back(item.call);
    }
    handlers.push_back(intervalCall);
    return handlers;
}

// Captions are appended raw, so this has to be at least the longest caption in slideCaption.
constexpr std::size_t longestCaption = 19; // "Front left close up"
// std::uint32_t tops out at 4294967295, which is ten digits. This also sizes the digit buffer in
// appendSlideEntry.
constexpr std::size_t longestIndex = 10;   // a 32-bit counter in decimal

// Sums every piece the page always has, counting folderSize in place of the folder address for
// each picture item. Intervals are counted at longestInterval digits, so this is an upper bound:
// for 2 and 4 it is two bytes over each.
std::size_t fixedTextSize(std::size_t folderSize) {
    std::size_t size = head.size() + scriptTailAndBodyStart.size() + intervalStart.size() +
                       intervalCall.size() + intervalOptionsEnd.size() + intervalEnd.size() +
                       position.size() + playerFragment().size() + pageEnd.size();
    size += kSlideIntervals.size() *
            (optionStart.size() + optionMiddle.size() + optionEnd.size() + 2 * longestInterval);
    for (const ToolbarItem& item : toolbar)
        size += item.call.empty()
                    ? pictureStart.size() + folderSize + item.text.size()
                    : linkStart.size() + item.call.size() + linkStartEnd.size() + item.text.size();
    return size;
}

// Room for the policy element: a hash for each of the page's few scripts and handlers.
constexpr std::size_t kPolicyRoom = 2048;

// Room for the page after its script policy when no value needs escaping, so the text is built
// in one pass.
std::size_t expectedPageSize(const std::vector<std::string>& addresses,
                             std::string_view programFolder) {
    // Each entry is counted at its longest index and caption. Addresses are added at their raw
    // size, so an address that grows by escaping makes the string grow past the reserve.
    constexpr std::size_t entryFixed = entryStart.size() + longestIndex + entryAddress.size() +
                                       entryCaption.size() + longestCaption + entryEnd.size();
    std::size_t size = fixedTextSize(programFolder.size()) + addresses.size() * entryFixed;
    for (const std::string& address : addresses)
        size += address.size();
    return size;
}

void appendSlideEntry(std::string& page, std::uint32_t index, std::string_view address,
                      std::int16_t captionCounter) {
    std::array<char, longestIndex> digits{};
    // Cannot fail: any std::uint32_t fits in the ten-character buffer. written.ptr marks the end
    // of the digits.
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), index);
    page += entryStart;
    page.append(digits.data(), written.ptr);
    page += entryAddress;
    // Only the address is escaped. Captions come from the fixed list in slideCaption and go in as
    // they are.
    appendScriptStringText(page, address);
    page += entryCaption;
    page += slideCaption(captionCounter);
    page += entryEnd;
}

void appendSlideEntries(std::string& page, const std::vector<std::string>& addresses) {
    std::uint32_t index = 0;
    // Runs 1 to 8 and starts over, while index keeps counting. With ten addresses, indices 0 to 9
    // get counters 1 to 8, then 1 and 2, so index 8 is captioned "Office" again.
    std::int16_t captionCounter = 0;
    for (const std::string& address : addresses) {
        ++captionCounter;
        appendSlideEntry(page, index, address, captionCounter);
        ++index;
        if (captionCounter == 8)
            captionCounter = 0;
    }
}

// A picture item becomes <img src=" plus the folder address plus its text. A link item becomes the
// link start, its call, "> and its text. The interval select and the position span follow.
void appendToolbar(std::string& page, std::string_view folderAddress) {
    for (const ToolbarItem& item : toolbar) {
        if (item.call.empty()) {
            page += pictureStart;
            page += folderAddress;
        } else {
            page += linkStart;
            page += item.call;
            page += linkStartEnd;
        }
        page += item.text;
    }
    page += intervalStart;
    page += intervalCall;
    page += intervalOptionsEnd;
    // Value and label are the same number, for example <option value="8">8 s</option>. The page's
    // script sets which option is chosen.
    for (const int seconds : kSlideIntervals) {
        const std::string text = std::to_string(seconds);
        page += optionStart;
        page += text;
        page += optionMiddle;
        page += text;
        page += optionEnd;
    }
    page += intervalEnd;
    page += position;
}

} // namespace

// Returns nothing for an empty list, so every page it writes has at least one SLIDES entry.
std::optional<std::string> writeSlideShowPage(const std::vector<std::string>& addresses,
                                              std::string_view programFolder) {
    if (addresses.empty())
        return std::nullopt;
    const std::string folderAddress = pathAddress(programFolder);
    std::string rest;
    // Room in front for the start of the head and the policy, put there once the rest is known.
    rest.reserve(headStart.size() + kPolicyRoom + expectedPageSize(addresses, folderAddress));
    // The rest of the page has to be complete before the policy is computed over it. That is why
    // the head start and policy go in front only at the end.
    rest += head;
    appendSlideEntries(rest, addresses);
    rest += scriptTailAndBodyStart;
    appendToolbar(rest, folderAddress);
    rest += playerFragment();
    rest += pageEnd;
    // The player's timers evaluate strings ("runSS(" + ... + ")").
    const std::string policy =
        scriptPolicyElement(rest, toolbarHandlers(), StringEvaluation::Allowed);
    // Prefixing shifts the whole text. The room reserved for headStart plus kPolicyRoom avoids a
    // reallocation when the policy fits that room and no address grew by escaping.
    rest.insert(0, std::string(headStart) + policy);
    return rest;
}

} // namespace brisklet::slideshow
