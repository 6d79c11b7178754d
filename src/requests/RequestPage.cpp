#include "RequestPage.h"

#include "common/HtmlEscape.h"

namespace brisklet::requests {

std::string writeRequestPage(const RequestPage& page, std::string_view webSiteUrl,
                             std::string_view programFolder) {
    std::string html;
    html += "<html><head> <title>" + escapeHtmlText(page.title) + "</title></head><body>";
    html +=
        "<form action=\"" +
        escapeHtmlAttribute(std::string(webSiteUrl) + page.actionPath + percentEncode(page.title)) +
        "\" method=\"post\">";
    for (const auto& field : page.fields)
        html += "<input type=\"hidden\" name= \"" + escapeHtmlAttribute(field.name) +
                "\" value= \"" + escapeHtmlAttribute(field.value) + "\">";
    html += "<input type=\"submit\" style=\"display:none\" /> ";
    html += "<img src=\"" +
            escapeHtmlAttribute(std::string(programFolder) + "/Images/loading.gif") +
            "\"  /> </form>";
    html += "<script type=\"text/javascript\"> document.forms[0].submit() ;  </script> </body> "
            "</html>";
    return html;
}

std::string joinAddressList(const std::vector<std::string>& addresses) {
    std::string list;
    for (const auto& address : addresses) {
        if (!list.empty())
            list += ',';
        list += address;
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
