// The slide-show page: the documented page around the addresses and the program folder, each
// written where it stands so that it reads back; for plain values, the documented text.
#include "slideshow/SlideShowPage.h"
#include "support/ExpectedSlideShowPage.h"
#include "support/Input.h"
#include "support/PageValues.h"
#include "support/Properties.h"

#include <cstdint>

using namespace brisklet;
using namespace brisklet::fuzz;

namespace {

constexpr std::size_t kToolbarPictures = 11;

// The page less its script policy element, whose hashes follow the values' written form.
std::string withoutPolicy(std::string_view page) {
    constexpr std::string_view start = "<meta http-equiv=\"Content-Security-Policy\"";
    const auto at = page.find(start);
    require(at != std::string_view::npos, "the page carries its script policy");
    const auto end = page.find('>', at);
    require(end != std::string_view::npos, "the policy element is closed");
    return std::string(page.substr(0, at)) + std::string(page.substr(end + 1));
}

bool allPlain(const std::vector<PageValue>& values) {
    for (const auto& value : values)
        if (!isPlain(value.kind, value.value))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string folder = input.ConsumeRandomLengthString(128);
    const auto addresses = consumeStrings(input, 32, 256);

    const auto page = slideshow::writeSlideShowPage(addresses, folder);
    require(page.has_value() == !addresses.empty(), "a page is written when there are pictures");
    if (!page)
        return 0;

    std::vector<PageValue> values;
    for (const auto& address : addresses)
        values.push_back({ValueKind::ScriptString, address});
    for (std::size_t k = 0; k < kToolbarPictures; ++k)
        values.push_back({ValueKind::AddressPath, folder});
    const std::vector<std::string> marks(addresses.size(), kValue);
    requireDocumentedPage(withoutPolicy(*page),
                          withoutPolicy(test::expectedSlideShowPage(marks, kValue)), values);
    // Plain values stand as given, so the policy's hashes are those of the documented scripts.
    if (allPlain(values))
        require(*page == test::expectedSlideShowPage(addresses, folder),
                "a page of plain values is the documented page, its policy included");
    return 0;
}
