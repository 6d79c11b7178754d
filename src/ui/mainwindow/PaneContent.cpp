#include "PaneContent.h"

#include <unordered_set>

namespace brisklet::ui {
namespace {

// A page may show one picture twice; it is saved and shown once.
std::vector<std::string> eachPictureOnce(const DocumentSnapshot& page) {
    std::vector<std::string> addresses;
    std::unordered_set<std::string> seen;
    for (const PictureInfo& picture : page.images)
        if (seen.insert(picture.src).second)
            addresses.push_back(picture.src);
    return addresses;
}

} // namespace

std::vector<std::string> picturesToActOn(PaneContent content, const DocumentSnapshot& page) {
    switch (content) {
    case PaneContent::AlbumGallery:
        return everySecondPicture(page);
    case PaneContent::PageAlbum:
        return eachPictureOnce(page);
    case PaneContent::Other:
        break;
    }
    return {};
}

} // namespace brisklet::ui
