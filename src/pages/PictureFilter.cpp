/*
 * Decides which harvested pictures a filter keeps and counts those it cannot judge. keeps and
 * cannotJudge both call keepsTypeAndAddress. A picture is therefore unjudged only when it passes
 * type and text and fails solely because its natural size is unknown under a size bound.
 * filteredPictures and unjudgedCount apply these tests over a list, keeping input order.
 */
#include "PictureFilter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace brisklet {
namespace {

constexpr std::array<std::string_view, 5> kNamedTypes{"jpg", "png", "gif", "webp", "svg"};

// Any type outside the five named ones, the empty unknown type included, falls into "other".
std::string typeGroup(const std::string& type) {
    const bool named = std::find(kNamedTypes.begin(), kNamedTypes.end(), type) != kNamedTypes.end();
    return named ? type : "other";
}

bool holdsIgnoringCase(std::string_view text, std::string_view part) {
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

} // namespace

// A name is known when grouping leaves it unchanged: "png" and "other" pass, "bmp" and an empty
// name do not.
bool isFilterType(const std::string& name) {
    return typeGroup(name) == name;
}

bool PictureFilter::keeps(const HarvestedPicture& picture) const {
    // With minWidth 100 and minHeight 0, a 120 x 10 picture passes, and one of unknown natural
    // size fails.
    if (hasSizeBound() && (!picture.natural || picture.natural->width < minWidth ||
                           picture.natural->height < minHeight))
        return false;
    return keepsTypeAndAddress(picture);
}

bool PictureFilter::cannotJudge(const HarvestedPicture& picture) const {
    return hasSizeBound() && !picture.natural && keepsTypeAndAddress(picture);
}

bool PictureFilter::keepsTypeAndAddress(const HarvestedPicture& picture) const {
    if (!types.empty() &&
        std::find(types.begin(), types.end(), typeGroup(picture.type)) == types.end())
        return false;
    // Case is folded byte by byte with tolower, so only ASCII letters match across case.
    return holdsIgnoringCase(picture.address, match);
}

std::vector<HarvestedPicture> filteredPictures(const std::vector<HarvestedPicture>& pictures,
                                               const PictureFilter& filter) {
    std::vector<HarvestedPicture> kept;
    std::copy_if(pictures.begin(), pictures.end(), std::back_inserter(kept),
                 [&](const HarvestedPicture& picture) { return filter.keeps(picture); });
    return kept;
}

std::size_t unjudgedCount(const std::vector<HarvestedPicture>& pictures,
                          const PictureFilter& filter) {
    return static_cast<std::size_t>(
        std::count_if(pictures.begin(), pictures.end(), [&](const HarvestedPicture& picture) {
            return filter.cannotJudge(picture);
        }));
}

} // namespace brisklet
