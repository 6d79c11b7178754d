#include "slideshow/SlideShowPage.h"

#include "slideshow/PageValueEscaping.h"
#include "slideshow/PlayerFragment.h"
#include "slideshow/SlideCaption.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace brisklet::slideshow {

namespace {

constexpr std::string_view head =
    "<html><head><title>Image Slide Show Script with zoom in and out</title></head>\r\n"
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

constexpr std::string_view entryStart = "SLIDES[";
constexpr std::string_view entryAddress = "]  =[\"";
constexpr std::string_view entryCaption = "\" , \"";
constexpr std::string_view entryEnd = "\"];\r\n";

#define BRISKLET_GRADIENT                                                                          \
    "filter:progid:DXImageTransform.Microsoft.Gradient(endColorstr='#C0CFE2', "                    \
    "startColorstr='#FFFFFF', gradientType='0');"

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

constexpr std::string_view pageEnd = "startSS();\r\n</script></body></html>";

// One toolbar item: the text before the program folder and the text after it; items that are
// only a link start have no picture and so no folder.
struct ToolbarItem {
    std::string_view beforeFolder;
    std::string_view afterFolder;
};

constexpr std::array<ToolbarItem, 17> toolbar = {{
    {"<a href=\"javascript:;\" onclick=\"startSS()\">\r\n", {}},
    {"<img src=\"", "/Images/toolplay.gif\" width=\"30\" height=\"32\"  border=\"0\"></a>"},
    {"<a href=\"javascript:;\" onclick=\"stopSS()\">", {}},
    {"<img src=\"", "/Images/toolstop.gif\" width=\"30\" height=\"32\"  border=\"0\"></a>"},
    {"<img src=\"", "/Images/toolsep.gif\" width=\"5\" height=\"32\"  border=\"0\">\r\n"},
    {"<a href=\"javascript:;\" onclick=\"prevSS()\">\r\n", {}},
    {"<img src=\"",
     "/Images/toolprev.gif\" width=\"30\" height=\"32\" alt=\"\" border=\"0\"></a>\r\n"},
    {"<a href=\"javascript:;\" onclick=\"nextSS()\">\r\n", {}},
    {"<img src=\"",
     "/Images/toolnext.gif\" width=\"30\" height=\"32\" alt=\"\" border=\"0\"></a>\r\n"},
    {"<img src=\"", "/Images/toolsep.gif\" width=\"5\" height=\"32\" alt=\"\" border=\"0\">\r\n"},
    {"<a href=\"javascript:;\" onclick=\"zoomOut(zW, zH)\">\r\n", {}},
    {"<img src=\"",
     "/Images/toolin.gif\" width=\"30\" height=\"32\" alt=\"\" border=\"0\"></a>\r\n"},
    {"<a href=\"javascript:;\" onclick=\"zoomIn(zW, zH)\">\r\n", {}},
    {"<img src=\"", "/Images/toolout.gif\" width=\"30\" height=\"32\" alt=\"\" border=\"0\"></a>"},
    {"<img src=\"", "/Images/toolsep.gif\" width=\"5\" height=\"32\" alt=\"\" border=\"0\">"},
    {"<a href=\"javascript:;\" onclick=\"resetZoom()\">", {}},
    {"<img src=\"",
     "/Images/toolreset.gif\" width=\"30\" height=\"32\" alt=\"\" border=\"0\"></a>"},
}};

constexpr std::size_t longestCaption = 19; // "Front left close up"
constexpr std::size_t longestIndex = 10;   // a 32-bit counter in decimal

std::size_t fixedTextSize(std::size_t folderSize) {
    std::size_t size =
        head.size() + scriptTailAndBodyStart.size() + playerFragment().size() + pageEnd.size();
    for (const ToolbarItem& item : toolbar)
        size += item.beforeFolder.size() + item.afterFolder.size() +
                (item.afterFolder.empty() ? 0 : folderSize);
    return size;
}

// Room for the whole page when no value needs escaping, so the text is built in one pass.
std::size_t expectedPageSize(const std::vector<std::string>& addresses,
                             std::string_view programFolder) {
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
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), index);
    page += entryStart;
    page.append(digits.data(), written.ptr);
    page += entryAddress;
    appendScriptStringText(page, address);
    page += entryCaption;
    page += slideCaption(captionCounter);
    page += entryEnd;
}

void appendSlideEntries(std::string& page, const std::vector<std::string>& addresses) {
    std::uint32_t index = 0;
    std::int16_t captionCounter = 0;
    for (const std::string& address : addresses) {
        ++captionCounter;
        appendSlideEntry(page, index, address, captionCounter);
        ++index;
        if (captionCounter == 8)
            captionCounter = 0;
    }
}

void appendToolbar(std::string& page, std::string_view programFolder) {
    for (const ToolbarItem& item : toolbar) {
        page += item.beforeFolder;
        if (item.afterFolder.empty())
            continue;
        appendUrlPathText(page, programFolder);
        page += item.afterFolder;
    }
}

} // namespace

std::optional<std::string> writeSlideShowPage(const std::vector<std::string>& addresses,
                                              std::string_view programFolder) {
    if (addresses.empty())
        return std::nullopt;
    std::string page;
    page.reserve(expectedPageSize(addresses, programFolder));
    page += head;
    appendSlideEntries(page, addresses);
    page += scriptTailAndBodyStart;
    appendToolbar(page, programFolder);
    page += playerFragment();
    page += pageEnd;
    return page;
}

} // namespace brisklet::slideshow
