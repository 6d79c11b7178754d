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

constexpr std::size_t kToolbarPictures = 10;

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
    requireDocumentedPage(*page, test::expectedSlideShowPage(marks, kValue), values);
    return 0;
}
