#include "PictureFormats.h"

#include <QtPlugin>
#include <mutex>

// Made by moc for the AVIF plugin, a static one.
extern const QStaticPlugin qt_static_plugin_AvifPlugin();

namespace brisklet {

void registerPictureFormats() {
    static std::once_flag registered;
    std::call_once(registered,
                   [] { qRegisterStaticPluginFunction(qt_static_plugin_AvifPlugin()); });
}

} // namespace brisklet
