#include "MainWindowFeatures.h"

namespace brisklet::ui {

// Each feature adds its entry here as it lands.
MainWindowFeatures builtInFeatures() {
    return {};
}

} // namespace brisklet::ui
