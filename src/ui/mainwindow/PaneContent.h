#pragma once

#include "pages/DocumentSnapshot.h"

#include <string>
#include <vector>

namespace brisklet::ui {

// What the preview pane shows, as far as "Download Images" and "Create Slide Show" go.
enum class PaneContent {
    Other,        // the start page, a slide show, a video gallery: nothing for the page buttons
    AlbumGallery, // the gallery site's page of an album: each picture twice, thumbnail then full
    PageAlbum,    // the album of a page's pictures: a thumbnail of each picture of the page
};

// The picture addresses the page buttons act on, in the order the page shows them: every
// second picture of a gallery, each distinct address of a page album once.
std::vector<std::string> picturesToActOn(PaneContent content, const DocumentSnapshot& page);

} // namespace brisklet::ui
