/*
 * Tells QImageReader when AvifHandler can read a device, by the format name or else by its first
 * bytes, and creates handlers bound to that device and format.
 */
#include "AvifPlugin.h"

#include "AvifHandler.h"

namespace brisklet {

QImageIOPlugin::Capabilities AvifPlugin::capabilities(QIODevice* device,
                                                      const QByteArray& format) const {
    if (format == "avif")
        return CanRead;
    // Any other named format, or a device that cannot be peeked, gets no capability.
    if (!format.isEmpty() || device == nullptr || !device->isReadable())
        return {};
    return AvifHandler::canRead(device) ? CanRead : Capabilities();
}

QImageIOHandler* AvifPlugin::create(QIODevice* device, const QByteArray& format) const {
    auto* handler = new AvifHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}

} // namespace brisklet
