/*
 * Builds, without using the page writer, the exact text a slide-show page should have for a list
 * of picture addresses and a program folder, so tests can compare it with the writer's output. The
 * page is put together from separate pieces: a head script holding the show settings, one SLIDES
 * entry per address and a preloading loop; the body's opening tables and form; the toolbar; and
 * the player fragment read from its stored file. The script policy is built from the finished
 * slide script and the player's script text, together with the toolbar handlers. For that reason
 * both scripts are complete before the page is assembled.
 */
#include "ExpectedSlideShowPage.h"

#include "ExpectedScriptPolicy.h"

#include <fstream>
#include <sstream>

namespace brisklet::test {
namespace {

// The documented pieces of a slide-show page, written out apart from the writer.
const std::string NL = "\r\n";
const std::string Q = "\"";

// The href value and each onclick call used here appear in toolbarHandlers, which the policy is
// built from.
std::string linkStart(const std::string& call) {
    return "<a href=" + Q + "javascript:;" + Q + " onclick=" + Q + call + Q + ">";
}

// The tag is left open so the caller can close it with "></a>" or ">". The folder and file are
// joined with no separator, so every file starts with "/": ("F", "/Images/toolplay.gif", "30")
// gives <img src="F/Images/toolplay.gif" width="30" height="32"  border="0".
std::string shortPicture(const std::string& folder, const std::string& file,
                         const std::string& width) {
    return "<img src=" + Q + folder + file + Q + " width=" + Q + width + Q + " height=" + Q + "32" +
           Q + "  border=" + Q + "0" + Q;
}

// Same as shortPicture but with an empty alt and one space before border, so the two kinds of
// picture differ byte for byte in the page.
std::string pictureWithEmptyText(const std::string& folder, const std::string& file,
                                 const std::string& width) {
    return "<img src=" + Q + folder + file + Q + " width=" + Q + width + Q + " height=" + Q + "32" +
           Q + " alt=" + Q + Q + " border=" + Q + "0" + Q;
}

// The text of the head's script element up to its slide entries.
std::string expectedScriptStart() {
    // comments[i] pairs with statements[i]. Each group is written as a comment line and then its
    // statement line, both ending in CRLF.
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
    // The 7 here must match the length of both arrays.
    for (int group = 0; group < 7; ++group)
        script += comments[group] + NL + statements[group] + NL;
    script += "// path to image/name of image in slide show. this will also preload all images" +
              NL +
              "// each element in the array must be in sequential order starting with zero (0" + NL;
    // The space after "new Array();" is part of the expected text.
    return script + "SLIDES = new Array(); " + NL;
}

std::string expectedEntry(std::size_t index, const std::string& address,
                          const std::string& caption) {
    // (0, "a.jpg", "Office") gives SLIDES[0]  =["a.jpg" , "Office"]; with two spaces before '='
    // and a closing CRLF.
    return "SLIDES[" + std::to_string(index) + "]  =" + "[" + Q + address + Q + " , " + Q +
           caption + Q + "];" + NL;
}

const std::string scriptTail = "S = new Array();" + NL + "for(a = 0; a < SLIDES.length; a++){" +
                               NL + "S[a] = new Image(); S[a].src  = SLIDES[a][0];" + NL + "}" + NL;

// Every handler of the toolbar's links, which the page's policy lets run.
const std::vector<std::string> toolbarHandlers = {
    "javascript:;",    "startSS()",      "stopSS()",    "prevSS()", "nextSS()",
    "zoomOut(zW, zH)", "zoomIn(zW, zH)", "resetZoom()", "fitSS()",  "setDelay(this.value)"};

// Opens the outer table and the form with two hidden inputs: currSlide starts at "0" and delay has
// no value. It ends inside the inner table's centred cell, where expectedToolbar's text continues.
std::string expectedBodyStart() {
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
    return text;
}

// Separator pictures sit outside any link and are closed with ">" only. The CRLFs between links
// are uneven, and the expected text must reproduce them exactly.
std::string expectedToolbar(const std::string& folder) {
    const std::string endLink = "></a>";
    std::string text = linkStart("startSS()") + NL;
    text += shortPicture(folder, "/Images/toolplay.gif", "30") + endLink;
    text += linkStart("stopSS()");
    text += shortPicture(folder, "/Images/toolstop.gif", "30") + endLink;
    text += shortPicture(folder, "/Images/toolsep.gif", "5") + ">" + NL;
    text += linkStart("prevSS()") + NL;
    text += pictureWithEmptyText(folder, "/Images/toolprev.gif", "30") + endLink + NL;
    text += linkStart("nextSS()") + NL;
    text += pictureWithEmptyText(folder, "/Images/toolnext.gif", "30") + endLink + NL;
    text += pictureWithEmptyText(folder, "/Images/toolsep.gif", "5") + ">" + NL;
    text += linkStart("zoomOut(zW, zH)") + NL;
    text += pictureWithEmptyText(folder, "/Images/toolin.gif", "30") + endLink + NL;
    text += linkStart("zoomIn(zW, zH)") + NL;
    text += pictureWithEmptyText(folder, "/Images/toolout.gif", "30") + endLink;
    text += pictureWithEmptyText(folder, "/Images/toolsep.gif", "5") + ">";
    text += linkStart("resetZoom()");
    text += pictureWithEmptyText(folder, "/Images/toolreset.gif", "30") + endLink;
    // Fit, the interval and the slide's place.
    text += pictureWithEmptyText(folder, "/Images/toolsep.gif", "5") + ">";
    text += linkStart("fitSS()") + "Fit</a>";
    text += "<select name=" + Q + "interval" + Q + " title=" + Q + "Seconds each picture stays" +
            Q + " onchange=" + Q + "setDelay(this.value)" + Q + ">";
    // Four delay options, each written as value and label, for example <option value="8">8
    // s</option>.
    for (const char* seconds : {"2", "4", "8", "15"})
        text += "<option value=" + Q + seconds + Q + ">" + seconds + " s</option>";
    text += "</select><span id=" + Q + "position" + Q + "></span>";
    return text;
}

} // namespace

// Binary mode keeps the stored bytes, CRLFs included, exactly as they are in the file named by
// BRISKLET_PLAYER_FRAGMENT.
std::string playerFragmentAsStored() {
    std::ifstream file(BRISKLET_PLAYER_FRAGMENT, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string expectedSlideShowPage(const std::vector<std::string>& addresses,
                                  const std::string& programFolder) {
    // Read once per process and reused by every later call.
    static const std::string player = playerFragmentAsStored();
    const std::string captions[] = {"Office",     "Front left",          "Back left",
                                    "Sign",       "Front left close up", "Office color board",
                                    "Back right", "Back middle"};
    std::string slidesScript = expectedScriptStart();
    // Captions repeat every 8 addresses, so index 9 gets captions[1], "Front left".
    for (std::size_t index = 0; index < addresses.size(); ++index)
        slidesScript += expectedEntry(index, addresses[index], captions[index % 8]);
    slidesScript += scriptTail;
    // The stored player ends inside its script element, which the page closes.
    const std::string playerScript =
        player.substr(player.rfind("<script>") + 8) + "startSS();" + NL;
    const std::string policy =
        expectedScriptPolicy({slidesScript, playerScript}, toolbarHandlers, true);
    // The slide script comes after the head's closing tag and before the body start. The body
    // start, toolbar, player and the closing startSS(); follow in that order.
    return "<html>" + std::string("<head>") +
           "<title>Image Slide Show Script with zoom in and out</title>" + policy + "</head>" + NL +
           "<script>" + slidesScript + "</script>" + NL + expectedBodyStart() +
           expectedToolbar(programFolder) + player + "startSS();" + NL + "</script></body></html>";
}

} // namespace brisklet::test
