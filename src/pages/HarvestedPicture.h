#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brisklet {

// Where on the page a picture address was found.
enum class PictureKind {
    Page,       // a picture the page shows
    Srcset,     // the largest choice of a srcset, of IMG or of PICTURE/SOURCE
    Lazy,       // a lazy-loading attribute holding the real address
    Link,       // a link whose target is a picture file
    Background, // an element's CSS background
    SvgImage,   // an SVG IMAGE
    Poster,     // a VIDEO poster
    OgImage,    // the og:image meta
};

// The kind's short name, as scripts read it ("page", "srcset", ..., "og:image").
std::string_view pictureKindName(PictureKind kind);
std::optional<PictureKind> pictureKindNamed(std::string_view name);

struct PixelSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// One picture of a page's harvest: what the page says of it, and what was learnt of it since.
struct HarvestedPicture {
    std::string address; // absolute
    PictureKind kind = PictureKind::Page;
    PixelSize drawn;                   // as the page draws it; 0 x 0 when it draws nothing
    std::optional<PixelSize> natural;  // the file's own size, once known
    std::optional<std::int64_t> bytes; // as served, once known
    std::string type;                  // "jpg", "png", ...; empty when unknown
    std::string problem;               // why the natural size could not be read

    friend bool operator==(const HarvestedPicture&, const HarvestedPicture&) = default;
};

// The picture type an address names: the extension of its path ("jpeg" read as "jpg") or the
// media type of a data: address; empty when it names none.
std::string pictureTypeOfAddress(std::string_view address);

} // namespace brisklet
