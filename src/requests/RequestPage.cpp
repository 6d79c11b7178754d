#include "RequestPage.h"

#include "common/HtmlEscape.h"
#include "common/ScriptPolicy.h"

namespace brisklet::requests {
namespace {

// Everything after the head's title: the page's script policy goes before it.
std::string pageRest(const RequestPage& page, std::string_view webSiteUrl,
                     std::string_view programFolder) {
    std::string html = "</head><body>";
    html +=
        "<form action=\"" +
        escapeHtmlAttribute(std::string(webSiteUrl) + page.actionPath + percentEncode(page.title)) +
        "\" method=\"post\">";
    for (const auto& field : page.fields)
        html += "<input type=\"hidden\" name= \"" + escapeHtmlAttribute(field.name) +
                "\" value= \"" + escapeHtmlAttribute(field.value) + "\">";
    html += "<input type=\"submit\" style=\"display:none\" /> ";
    html += "<img src=\"" + pathAddress(programFolder) + "/Images/loading.gif\"  /> </form>";
    html += "<script type=\"text/javascript\"> document.forms[0].submit() ;  </script> </body> "
            "</html>";
    return html;
}

// An address holding a comma, or starting with a double quote, is written in double quotes
// with its own double quotes doubled, so the list still reads back as its addresses.
std::string listItem(const std::string& address) {
    if (address.find(',') == std::string::npos && !address.starts_with('"'))
        return address;
    std::string quoted = "\"";
    for (const char c : address) {
        quoted += c;
        if (c == '"')
            quoted += c;
    }
    return quoted + "\"";
}

} // namespace

std::string writeRequestPage(const RequestPage& page, std::string_view webSiteUrl,
                             std::string_view programFolder) {
    const std::string rest = pageRest(page, webSiteUrl, programFolder);
    return "<html><head> <title>" + escapeHtmlText(page.title) + "</title>" +
           scriptPolicyElement(rest, {}, StringEvaluation::Refused) + rest;
}

std::string joinAddressList(const std::vector<std::string>& addresses) {
    std::string list;
    for (const auto& address : addresses) {
        if (!list.empty())
            list += ',';
        list += listItem(address);
    }
    return list;
}

RequestPage albumGalleryRequest(const std::vector<std::string>& addresses,
                                std::string_view albumName) {
    return RequestPage{std::string(albumName),
                       "/ImagesPage.php?title=",
                       {HiddenField{"websites", joinAddressList(addresses)}}};
}

} // namespace brisklet::requests
