#pragma once

#include <string>
#include <vector>

namespace brisklet::test {

struct ExpectedField {
    std::string name;
    std::string value;
};

// The one-line request page the documented pieces give: the title, the form's action address,
// the hidden fields and the loading picture's address, each standing in the page as given.
std::string expectedRequestPage(const std::string& title, const std::string& action,
                                const std::vector<ExpectedField>& fields,
                                const std::string& loadingPicture);

} // namespace brisklet::test
