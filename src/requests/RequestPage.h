#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brisklet::requests {

struct HiddenField {
    std::string name;
    std::string value;
};

// A one-line page whose script posts its hidden fields to the gallery site at once, showing
// the loading picture meanwhile.
struct RequestPage {
    std::string title;      // page title, and the end of the action address
    std::string actionPath; // e.g. "/ImagesPage.php?title="
    std::vector<HiddenField> fields;
};

// The page text. Values are escaped for where they stand and the title is percent-encoded in
// the action address; plain values give the page exactly as the site expects it. Its head
// carries a script policy that lets only its own script run.
std::string writeRequestPage(const RequestPage& page, std::string_view webSiteUrl,
                             std::string_view programFolder);

// Addresses joined by ",". A value is appended to what the list holds so far, so empty
// values at the start add nothing and later ones leave two commas in a row. An address that
// holds a comma (or starts with a double quote) stands in double quotes, its double quotes
// doubled, as in a CSV field: the gallery site reads it back whole.
std::string joinAddressList(const std::vector<std::string>& addresses);

// The request for one album's gallery: its saved addresses under the album's name.
RequestPage albumGalleryRequest(const std::vector<std::string>& addresses,
                                std::string_view albumName);

} // namespace brisklet::requests
