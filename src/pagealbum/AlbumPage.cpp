/*
 * Builds the HTML album page for a list of pictures. It joins four parts: the prologue with its
 * stylesheet link moved into the program folder, a header naming the picture count, rows of
 * thumbnail cells, and a fixed footer. writeAlbumPage refuses an empty list, then walks the
 * pictures with a column counter that opens a row before the first cell and closes it after the
 * fourth. Each cell takes its IMG size attributes from thumbnailCaps, which bounds the reported
 * sizes to 16 bits before the attribute functions cap them.
 */
#include "AlbumPage.h"

#include "AlbumPrologue.h"
#include "SizeAttributes.h"
#include "common/HtmlEscape.h"
#include "common/Kilobytes.h"
#include "common/Messages.h"
#include "common/Text.h"

namespace brisklet::pagealbum {
namespace {

constexpr int kNoImagesFoundCode = 1;
// IMG attributes computed once per picture, before its cell is written.
struct ThumbnailCaps {
    std::string height;
    std::string width;
};

// Example: a picture 40000 high and 3000 wide is bounded to 32767 x 3000 and then capped, giving
// "Height=128" and "Width=120".
ThumbnailCaps thumbnailCaps(const PictureInfo& picture) {
    return ThumbnailCaps{heightAttribute(boundedToInt16(picture.height)),
                         widthAttribute(boundedToInt16(picture.width))};
}

// One thumbnail cell. Cells in the first and last column differ from the middle ones only in
// how the link names its target.
void appendCell(std::string& html, const PictureInfo& picture, const ThumbnailCaps& caps,
                bool outerColumn) {
    // Escaped once and written twice, into the link's href and the IMG src, both inside double
    // quotes.
    const std::string address = escapeHtmlAttribute(picture.src);
    html += R"(<TD width="25%">)";
    html += R"(<DIV><B class="rtop tr"><B class="r1 gr"></B><B class="r2 w"></B>)"
            R"(<B class="r3 w"></B><B class="r4 w"></B></B>)";
    html += R"(<TABLE class="rbox w" cellSpacing=0 cellPadding=0 width="100%" border=0>)"
            R"(<TBODY><TR><TD vAlign=center align=middle height=138><A href=")";
    html += address;
    html += '"';
    // Outer columns write the target unquoted; middle columns quote it and add a blank before the
    // IMG.
    html += outerColumn ? " target=_blank>" : R"( target="_blank"> )";
    html += "<IMG " + caps.height + R"( alt="Click to view image details" hspace=8 src=")";
    html += address;
    html += "\" " + caps.width + "    border=0></A> </TD></TR>";
    html += "<TR><TD class=mf vAlign=center align=middle height=18>";
    // The caption gives height first, then width, from the unbounded 64-bit sizes, so it shows the
    // full numbers even where the attributes were capped.
    html += std::to_string(picture.height) + "&nbsp;x&nbsp;" + std::to_string(picture.width) +
            "&nbsp;&nbsp;" + formatKilobytes(picture.fileSize) + "&nbsp;kb";
    html += R"(</TD></TR></TBODY></TABLE><B class="rbottom tr"><B class="r4 w"></B>)"
            R"(<B class="r3 w"></B><B class="r2 w"></B><B class="r1 gr"></B></B></DIV></TD>)";
}

// The count is the number of pictures, not of rows; the markup closes the header cell the prologue
// opened and starts the thumbnail table body.
std::string header(std::size_t count) {
    return "<B class=gbar></B>Showing " + std::to_string(count) +
           " results. Click on thumbnail to view image details. <B class=gbar></B></TD>"
           R"(<TD vAlign=top width=7><B class="rtop w"><B class="gr r1 rr1"></B>)"
           R"(<B class="gr r2 rr2"></B><B class="gr r3 rr3"></B><B class="gr r4 rr4"></B></B>)"
           "</TD></TR></TBODY></TABLE>"
           R"(<TABLE class=rbox cellSpacing=0 cellPadding=1 width="100%" border=0><TBODY><TR>)"
           R"(<TD class=inside width="100%">)"
           R"(<TABLE cellSpacing=0 cellPadding=0 width="100%" border=0><TBODY>)"
           "<TR class=yl height=8><TD></TD></TR>"
           "<TR><TD class=mf vAlign=top align=left>&nbsp;</TD></TR></TBODY></TABLE></TD></TR>"
           R"(<TR class=yl><TD><TABLE class=yl cellSpacing=8 cellPadding=0 width="100%" border=0>)"
           "<TBODY>";
}

// Closes the thumbnail table and everything the header and prologue opened, ending the HTML
// document.
constexpr std::string_view kFooter =
    "</TBODY></TABLE></TD></TR>"
    R"(<TR class=yl height=8><TD></TD></TR></TBODY></TABLE><B class="rbottom w">)"
    R"(<B class="r4 yl"></B><B class="r3 yl"></B><B class="r2 yl"></B><B class="r1 gr"></B>)"
    "</B></DIV></TD></TR></TBODY></TABLE></P></BODY></HTML>";

} // namespace

// The program folder goes through pathAddress before "/ps.css" is added, and the result replaces
// "ps.css" wherever replaceAll finds it in the prologue.
std::string preparePrologue(std::string_view prologue, std::string_view programFolder) {
    return replaceAll(prologue, "ps.css", pathAddress(programFolder) + "/ps.css");
}

Result<std::string> writeAlbumPage(const std::vector<PictureInfo>& pictures,
                                   std::string_view programFolder) {
    // An empty list yields an Error carrying kNoImagesFound rather than a page with no rows.
    if (pictures.empty())
        return Error{kNoImagesFoundCode, std::string(kNoImagesFound)};

    std::string rows;
    rows.reserve(pictures.size() * 1024);
    // The column runs from 1 to 4 and wraps, since 4 % 4 + 1 is 1.
    int column = 1;
    for (const PictureInfo& picture : pictures) {
        if (column == 1)
            rows += "<TR align=middle>";
        appendCell(rows, picture, thumbnailCaps(picture), column == 1 || column == 4);
        // With six pictures a row opens before pictures 1 and 5 and closes only after picture 4;
        // pictures 1, 4 and 5 get the outer-column link.
        if (column == 4)
            rows += "</TR>";
        column = column % 4 + 1;
    }
    return preparePrologue(albumPrologue(), programFolder) + header(pictures.size()) + rows +
           std::string(kFooter);
}

} // namespace brisklet::pagealbum
