#pragma once

#include <QImageIOPlugin>

namespace brisklet {

// Offers AvifHandler to QImageReader for AVIF pictures, by their first bytes or by name.
class AvifPlugin final : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "avif.json")
public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = {}) const override;
};

} // namespace brisklet
