/*
 * Fills each of the ten command slots of MainWindowFeatures with a function this build links, so
 * no slot stays empty and no command is reported as unavailable.
 */
#include "MainWindowFeatures.h"

#include "AlbumManagerFeature.h"
#include "DownloadImagesFeature.h"
#include "PageAlbumFeatures.h"
#include "PickPicturesFeature.h"
#include "SlideShowFeature.h"

namespace brisklet::ui {

MainWindowFeatures builtInFeatures() {
    MainWindowFeatures features;
    features.writeSlideShow = writeSlideShow;
    features.downloadImages = downloadImages;
    features.listBrowserPages = listBrowserPages;
    features.showPageAlbum = showPageAlbum;
    features.showPageSnapshotAlbum = showPageSnapshotAlbum;
    features.showVideoGallery = showVideoGallery;
    features.showLinkedPageAlbum = showLinkedPageAlbum;
    features.pickPictures = pickPictures;
    features.manageAlbums = manageAlbums;
    // This slot takes a list of addresses, so it gets writeSlideShowOf; writeSlideShow fills the
    // slot that takes a SlideShowPictures choice.
    features.playSlideShow = writeSlideShowOf;
    return features;
}

} // namespace brisklet::ui
