/*
 * Builds the exact text of a page that posts hidden form fields to an address as soon as it loads.
 * The title, action, field names and values and the picture address are inserted unescaped. The
 * head carries kRequestPagePolicy, the policy for the page's one inline script.
 */
#include "ExpectedRequestPage.h"

#include "ExpectedScriptPolicy.h"

namespace brisklet::test {

std::string expectedRequestPage(const std::string& title, const std::string& action,
                                const std::vector<ExpectedField>& fields,
                                const std::string& loadingPicture) {
    const std::string Q = "\"";
    std::string page = "<html>" + std::string("<head> <title>") + title + "</title>" +
                       kRequestPagePolicy + "</head>" + "<body>" + "<form action=" + Q + action +
                       Q + " method=" + Q + "post" + Q + ">";
    // Each field becomes a hidden input, with a space after "name=" and after "value=", just as
    // the generated page writes them.
    for (const auto& field : fields)
        page += "<input type=" + Q + "hidden" + Q + " name= " + Q + field.name + Q +
                " value= " + Q + field.value + Q + ">";
    // The hidden submit button and the loading picture come before the script that submits the
    // first form.
    return page + "<input type=" + Q + "submit" + Q + " style=" + Q + "display:none" + Q + " /> " +
           "<img src=" + Q + loadingPicture + Q + "  /> " + "</form>" + "<script type=" + Q +
           "text/javascript" + Q + ">" + " document.forms[0].submit() ; " + " </script>" +
           " </body>" + " </html>";
}

} // namespace brisklet::test
