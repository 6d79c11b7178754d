#include "MainWindowFeatures.h"

#include "CreateSlideShow.h"
#include "DownloadImagesFeature.h"

namespace brisklet::ui {

// Each feature adds its entry here as it lands.
MainWindowFeatures builtInFeatures() {
    MainWindowFeatures features;
    features.createSlideShow = CreateSlideShow;
    features.downloadImages = downloadImages;
    return features;
}

} // namespace brisklet::ui
