/*
 * Converts picture kinds to and from their short names and infers a picture's type from its
 * address. Both directions of the kind names search one table, so an entry added there serves
 * both. Type inference reads either the media type of a data: address or the extension at the end
 * of the path. A second table then maps each spelling to one type name.
 */
#include "HarvestedPicture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace brisklet {
namespace {

constexpr std::array<std::pair<PictureKind, std::string_view>, 8> kKindNames{{
    {PictureKind::Page, "page"},
    {PictureKind::Srcset, "srcset"},
    {PictureKind::Lazy, "lazy"},
    {PictureKind::Link, "link"},
    {PictureKind::Background, "background"},
    {PictureKind::SvgImage, "svg"},
    {PictureKind::Poster, "poster"},
    {PictureKind::OgImage, "og:image"},
}};

// Maps each spelling to the one type name reported, so "jpeg" and "jpg" both give "jpg".
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypeNames{{
    {"jpg", "jpg"},
    {"jpeg", "jpg"},
    {"png", "png"},
    {"gif", "gif"},
    {"webp", "webp"},
    {"svg", "svg"},
    {"svg+xml", "svg"},
    {"avif", "avif"},
    {"bmp", "bmp"},
    {"ico", "ico"},
    {"x-icon", "ico"},
    {"tiff", "tiff"},
}};

std::string lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Compares after lowering, so "JPEG" gives "jpg"; an unlisted spelling gives an empty string.
std::string typeNamed(std::string_view name) {
    const std::string lower = lowered(name);
    for (const auto& [spelling, type] : kTypeNames)
        if (lower == spelling)
            return std::string(type);
    return {};
}

} // namespace

std::string_view pictureKindName(PictureKind kind) {
    for (const auto& [each, name] : kKindNames)
        if (each == kind)
            return name;
    // Reached only for a kind missing from the table; the result is then an empty name.
    return {};
}

// Names compare exactly, so "Page" is not found while "page" is.
std::optional<PictureKind> pictureKindNamed(std::string_view name) {
    for (const auto& [kind, each] : kKindNames)
        if (each == name)
            return kind;
    return std::nullopt;
}

std::string pictureTypeOfAddress(std::string_view address) {
    if (lowered(address.substr(0, 5)) == "data:") {
        // For "data:image/png;base64,..." end is 14 and the type read is "png"; with no ';' or ','
        // there is no type.
        const auto end = address.find_first_of(";,");
        const bool picture = lowered(address.substr(0, 11)) == "data:image/";
        return picture && end != std::string_view::npos ? typeNamed(address.substr(11, end - 11))
                                                        : std::string();
    }
    // Query and fragment are cut first, so "a/b.png?x=1.jpg" reads "png"; a dot before the last
    // slash, as in "a.d/b", gives no type.
    std::string_view path = address.substr(0, address.find_first_of("?#"));
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return typeNamed(path.substr(dot + 1));
}

} // namespace brisklet
