#include "MainWindowFeatures.h"

#include "CreateSlideShow.h"
#include "DownloadImagesFeature.h"
#include "PageAlbumFeatures.h"

namespace brisklet::ui {

// Each feature adds its entry here as it lands.
MainWindowFeatures builtInFeatures() {
    MainWindowFeatures features;
    features.createSlideShow = CreateSlideShow;
    features.downloadImages = downloadImages;
    features.fillPageList = fillPageList;
    features.showPageAlbum = showPageAlbum;
    features.showVideoGallery = showVideoGallery;
    features.showLinkedPageAlbum = showLinkedPageAlbum;
    return features;
}

} // namespace brisklet::ui
