/*
 * Builds the exact HTML an album page must have for a list of pictures. The parts are the prologue
 * with its stylesheet path moved into the program folder, a header stating the number of results,
 * one table cell per picture, and a closing footer. expectedAlbumPage walks the pictures in order.
 * It opens a row at every fourth picture starting with the first and closes the row after the
 * fourth of each group. The resulting string is what tests compare the writer's output against.
 */
#include "ExpectedAlbumPage.h"

#include "pagealbum/AlbumPrologue.h"

#include <algorithm>

namespace brisklet::test {
namespace {

// The documented pieces of an album page, written out apart from the writer.
const std::string Q = "\"";

// formA picks between two spellings of the link's target: unquoted `target=_blank>`, or quoted and
// followed by a space. The caption shows height before width, then the kilobytes text as given.
std::string expectedCell(const ExpectedPicture& p, const std::string& heightAttr,
                         const std::string& widthAttr, bool formA) {
    return "<TD width=" + Q + "25%" + Q + ">" + "<DIV><B class=" + Q + "rtop tr" + Q +
           "><B class=" + Q + "r1 gr" + Q + "></B><B class=" + Q + "r2 w" + Q +
           "></B><B class=" + Q + "r3 w" + Q + "></B><B class=" + Q + "r4 w" + Q + "></B></B>" +
           "<TABLE class=" + Q + "rbox w" + Q + " cellSpacing=0 cellPadding=0 width=" + Q + "100%" +
           Q + " border=0>" + "<TBODY>" + "<TR>" + "<TD vAlign=center align=middle height=138><A" +
           " href=" + Q + p.src + Q +
           (formA ? " target=_blank>" : " target=" + Q + "_blank" + Q + "> ") + "<IMG " +
           heightAttr + " alt=" + Q + "Click to view image details" + Q + " hspace=8" +
           " src=" + Q + p.src + Q + " " + widthAttr + "    border=0></A> </TD></TR>" + "<TR>" +
           "<TD class=mf vAlign=center align=middle height=18>" + std::to_string(p.height) +
           "&nbsp;x&nbsp;" + std::to_string(p.width) + "&nbsp;&nbsp;" + p.kilobytes + "&nbsp;kb" +
           "</TD></TR></TBODY></TABLE><B class=" + Q + "rbottom tr" + Q + "><B" + " class=" + Q +
           "r4 w" + Q + "></B>" + "<B class=" + Q + "r3 w" + Q + "></B>" + "<B class=" + Q +
           "r2 w" + Q + "></B>" + "<B class=" + Q + "r1 gr" + Q + "></B></B></DIV></TD>";
}

// n is the number of pictures, and every one of them is counted, including pictures in an
// unfinished last row.
std::string expectedHeader(std::size_t n) {
    return "<B class=gbar></B>Showing " + std::to_string(n) + " results. Click on thumbnail" +
           " to view image details. <B class=gbar></B></TD>" +
           "<TD vAlign=top width=7><B class=" + Q + "rtop w" + Q + ">" + "<B class=" + Q +
           "gr r1 rr1" + Q + "></B>" + "<B class=" + Q + "gr r2 rr2" + Q + "></B>" +
           "<B class=" + Q + "gr r3 rr3" + Q + "></B>" + "<B class=" + Q + "gr r4 rr4" + Q +
           "></B></B></TD></TR></TBODY></TABLE>" +
           "<TABLE class=rbox cellSpacing=0 cellPadding=1 width=" + Q + "100%" + Q + " border=0>" +
           "<TBODY>" + "<TR>" + "<TD class=inside width=" + Q + "100%" + Q + ">" +
           "<TABLE cellSpacing=0 cellPadding=0 width=" + Q + "100%" + Q + " border=0>" + "<TBODY>" +
           "<TR class=yl height=8>" + "<TD></TD></TR>" + "<TR>" +
           "<TD class=mf vAlign=top align=left>&nbsp;</TD></TR></TBODY></TABLE></TD></TR>" +
           "<TR class=yl>" + "<TD>" + "<TABLE class=yl cellSpacing=8 cellPadding=0 width=" + Q +
           "100%" + Q + " border=0>" + "<TBODY>";
}

std::string expectedFooter() {
    return std::string("</TBODY></TABLE></TD></TR>") + "<TR class=yl height=8>" +
           "<TD></TD></TR></TBODY></TABLE><B class=" + Q + "rbottom w" + Q + ">" + "<B class=" + Q +
           "r4 yl" + Q + "></B>" + "<B class=" + Q + "r3 yl" + Q + "></B>" + "<B class=" + Q +
           "r2 yl" + Q + "></B>" + "<B class=" + Q + "r1 gr" + Q + "></B></B></DIV></TD>" +
           "</TR></TBODY></TABLE>" + "</P></BODY></HTML>";
}

// A thumbnail's attribute: the page's size up to the cap, never below the 16-bit range.
std::int64_t capped(std::int64_t pixels, std::int64_t cap) {
    // Heights are capped at 128 and widths at 120. Examples: 200 gives 128, 64 stays 64, and
    // -40000 becomes -32768.
    return std::clamp<std::int64_t>(pixels, -32768, cap);
}

std::string expectedPrologue(const std::string& folder) {
    std::string prologue(pagealbum::albumPrologue());
    // Only the first "ps.css" is replaced, and 6 is that word's length. For a folder "/opt/b" it
    // becomes "/opt/b/ps.css".
    const auto link = prologue.find("ps.css");
    return prologue.replace(link, 6, folder + "/ps.css");
}

} // namespace

std::string expectedAlbumPage(const std::vector<ExpectedPicture>& pictures,
                              const std::string& programFolder) {
    std::string rows;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto& p = pictures[i];
        // Position within a row of four: i = 0 gives 1, i = 3 gives 4, i = 4 gives 1 again.
        const int column = static_cast<int>(i % 4) + 1;
        const std::string heightAttr = "Height=" + std::to_string(capped(p.height, 128));
        const std::string widthAttr = "Width=" + std::to_string(capped(p.width, 120));
        if (column == 1)
            rows += "<TR align=middle>";
        // The first and fourth cells of a row use the unquoted target spelling; the second and
        // third use the quoted one.
        rows += expectedCell(p, heightAttr, widthAttr, column == 1 || column == 4);
        // With five pictures, the fifth opens a row that gets no closing tag before the footer.
        if (column == 4)
            rows += "</TR>";
    }
    // The four parts are joined in page order with nothing between them.
    return expectedPrologue(programFolder) + expectedHeader(pictures.size()) + rows +
           expectedFooter();
}

} // namespace brisklet::test
