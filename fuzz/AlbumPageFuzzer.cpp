// The album page: for any pictures and program folder, the documented page around the values,
// each written where it stands so that it reads back; for plain values, the documented text.
#include "pagealbum/AlbumPage.h"
#include "support/ExpectedAlbumPage.h"
#include "support/Input.h"
#include "support/PageValues.h"
#include "support/Properties.h"

#include <cstdint>

using namespace brisklet;
using namespace brisklet::fuzz;

namespace {

constexpr std::size_t kMostPictures = 24;

// Kilobytes as documented: bytes / 1024 rounded to hundredths (a tie to the even hundredth),
// in their shortest form; "unknown" for no size.
std::string documentedKilobytes(std::optional<std::int64_t> bytes) {
    if (!bytes || *bytes < 0)
        return "unknown";
    const __int128 scaled = static_cast<__int128>(*bytes) * 100;
    auto hundredths = static_cast<std::int64_t>(scaled / 1024);
    const auto remainder = static_cast<std::int64_t>(scaled % 1024);
    if (remainder > 512 || (remainder == 512 && hundredths % 2 == 1))
        ++hundredths;
    std::string text = std::to_string(hundredths / 100);
    const std::int64_t cents = hundredths % 100;
    if (cents != 0)
        text += "." + std::string(1, char('0' + cents / 10)) +
                (cents % 10 != 0 ? std::string(1, char('0' + cents % 10)) : "");
    return text;
}

std::int64_t consumePixels(FuzzedDataProvider& input) {
    // Mostly sizes around the thumbnail's caps; now and then one past its 16-bit attributes.
    return input.ConsumeIntegralInRange<std::int64_t>(-2, 33000);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string folder = input.ConsumeRandomLengthString(128);
    std::vector<PictureInfo> pictures;
    while (input.remaining_bytes() > 0 && pictures.size() < kMostPictures) {
        PictureInfo picture;
        picture.width = consumePixels(input);
        picture.height = consumePixels(input);
        if (input.ConsumeBool())
            picture.fileSize = input.ConsumeIntegral<std::int64_t>();
        picture.src = input.ConsumeRandomLengthString(256);
        pictures.push_back(std::move(picture));
    }

    const auto page = pagealbum::writeAlbumPage(pictures, folder);
    require(page.ok() == !pictures.empty(), "a page is written whenever there is a picture");
    if (!page)
        return 0;

    std::vector<test::ExpectedPicture> documented;
    std::vector<PageValue> values = {{ValueKind::AddressPath, folder}};
    for (const auto& picture : pictures) {
        documented.push_back(
            {kValue, picture.width, picture.height, documentedKilobytes(picture.fileSize)});
        values.push_back({ValueKind::HtmlAttribute, picture.src}); // the link
        values.push_back({ValueKind::HtmlAttribute, picture.src}); // the thumbnail
    }
    requireDocumentedPage(*page, test::expectedAlbumPage(documented, kValue), values);
    return 0;
}
