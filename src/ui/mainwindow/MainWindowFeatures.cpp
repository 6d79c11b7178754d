#include "MainWindowFeatures.h"

#include "CreateSlideShow.h"

namespace brisklet::ui {

// Each feature adds its entry here as it lands.
MainWindowFeatures builtInFeatures() {
    MainWindowFeatures features;
    features.createSlideShow = CreateSlideShow;
    return features;
}

} // namespace brisklet::ui
