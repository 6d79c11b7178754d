#pragma once

#include <QStyledItemDelegate>

namespace brisklet::picturegrid {

class ThumbnailCache;

// Draws one cell of a picture grid: the thumbnail, the address (shortened in the middle, so
// that the picture's name at its end stays), one line for each text column of the model and
// its size in pixels and kilobytes once known. A dimmed picture is greyed. Painting a cell asks
// for its thumbnail, so only cells on screen are fetched.
class PictureDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    PictureDelegate(ThumbnailCache& thumbnails, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintThumbnail(QPainter* painter, const QStyleOptionViewItem& option, const QRect& box,
                        const QModelIndex& index) const;
    QStringList lines(const QModelIndex& index) const;

    ThumbnailCache& m_thumbnails;
};

// "640 × 480, 57.5 KB", with what is known of the two; empty when neither is.
QString sizeText(QSize pixels, qint64 bytes);

} // namespace brisklet::picturegrid
