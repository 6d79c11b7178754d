/*
 * Paints one cell of a picture grid from the model's roles and a shared thumbnail cache. sizeHint
 * gives every cell room for the thumbnail box plus one text line per model column and one for the
 * size; paint fills the selection, draws the thumbnail through paintThumbnail, the lines from
 * lines, then the focus frame. A thumbnail the cache lacks is requested while painting, and its
 * cell shows an empty frame until it arrives; an entry with no image shows its problem text in
 * that frame.
 */
#include "PictureDelegate.h"

#include "PictureRoles.h"
#include "ThumbnailCache.h"
#include "common/Kilobytes.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPainter>
#include <optional>

namespace brisklet::picturegrid {
namespace {

// kPadding surrounds the cell's content; kGap separates the box from the first text line.
constexpr int kPadding = 6;
constexpr int kGap = 4;

// The box in logical pixels: the cache holds thumbnails in device pixels.
QSize logicalBox(const ThumbnailCache& thumbnails, const QStyleOptionViewItem& option) {
    // The cache's device-pixel box is divided by the widget's ratio: 288×216 at ratio 2 gives
    // 144×108.
    const qreal ratio = option.widget != nullptr ? option.widget->devicePixelRatioF() : 1.0;
    return (QSizeF(thumbnails.box()) / ratio).toSize();
}

// Greyed text stays readable on the selection's colour.
QColor textColor(const QStyleOptionViewItem& option, bool dimmed) {
    if (option.state & QStyle::State_Selected)
        return option.palette.color(QPalette::HighlightedText);
    return option.palette.color(dimmed ? QPalette::Disabled : QPalette::Active, QPalette::Text);
}

} // namespace

PictureDelegate::PictureDelegate(ThumbnailCache& thumbnails, QObject* parent)
    : QStyledItemDelegate(parent), m_thumbnails(thumbnails) {}

QSize PictureDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QSize box = logicalBox(m_thumbnails, option);
    // One line per column plus the size line; with no model, two lines are assumed.
    const int textLines = index.model() != nullptr ? index.model()->columnCount() + 1 : 2;
    // With a 144×108 box, line spacing 16 and two columns: 156 wide, 108 + 12 + 4 + 3 × 16 = 172
    // high.
    return {box.width() + 2 * kPadding,
            box.height() + 2 * kPadding + kGap + textLines * option.fontMetrics.lineSpacing()};
}

void PictureDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    painter->save();
    // Inset by one pixel so the highlights of neighbouring cells stay apart.
    const QRect cell = option.rect.adjusted(1, 1, -1, -1);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(cell, option.palette.brush(QPalette::Highlight));
    const QSize boxSize = logicalBox(m_thumbnails, option);
    // The box is centred across the cell and sits kPadding below its top.
    const QRect box(cell.left() + (cell.width() - boxSize.width()) / 2, cell.top() + kPadding,
                    boxSize.width(), boxSize.height());
    paintThumbnail(painter, option, box, index);

    const bool dimmed = index.data(DimmedRole).toBool();
    painter->setPen(textColor(option, dimmed));
    painter->setFont(option.font);
    const int lineHeight = option.fontMetrics.lineSpacing();
    // The first text line starts kGap below the box and spans the cell less its padding.
    QRect line(cell.left() + kPadding, box.bottom() + kGap, cell.width() - 2 * kPadding,
               lineHeight);
    const QStringList texts = lines(index);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts[i].isEmpty())
            continue; // the lines below move up
        // The first line is the address, cut in the middle; the others are cut at the end.
        const auto elide = i == 0 ? Qt::ElideMiddle : Qt::ElideRight;
        painter->drawText(line, Qt::AlignHCenter | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(texts[i], elide, line.width()));
        line.translate(0, lineHeight);
    }
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies the common style fields, such as state, palette and rectangle, before the
        // rectangle is set to the cell.
        focus.QStyleOption::operator=(option);
        focus.rect = cell;
        const QWidget* widget = option.widget;
        (widget != nullptr ? widget->style() : QApplication::style())
            ->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

void PictureDelegate::paintThumbnail(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QRect& box, const QModelIndex& index) const {
    const QString address = index.data(AddressRole).toString();
    const Thumbnail* thumbnail = m_thumbnails.find(address);
    // Only a cache miss requests the thumbnail; its arrival repaints the viewport through the
    // grid's connection.
    if (thumbnail == nullptr)
        m_thumbnails.request(address);
    // A found entry with a null image is a failed fetch, and its problem text is drawn in the
    // frame.
    if (thumbnail == nullptr || thumbnail->image.isNull()) {
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        if (thumbnail != nullptr) {
            painter->setPen(textColor(option, true));
            painter->drawText(box.adjusted(kGap, kGap, -kGap, -kGap),
                              Qt::AlignCenter | Qt::TextWordWrap, thumbnail->problem);
        }
        return;
    }
    // The image's device size is brought back to logical pixels: a 288×200 image of ratio 1 on a
    // widget at ratio 2 is drawn 144×100, centred in the box.
    QSizeF shown = QSizeF(thumbnail->image.size()) / thumbnail->image.devicePixelRatio();
    const qreal ratio = option.widget != nullptr ? option.widget->devicePixelRatioF() : 1.0;
    shown /= ratio;
    const QRectF target(box.left() + (box.width() - shown.width()) / 2,
                        box.top() + (box.height() - shown.height()) / 2, shown.width(),
                        shown.height());
    if (index.data(DimmedRole).toBool())
        painter->setOpacity(0.35);
    painter->drawImage(target, thumbnail->image);
    // Opacity is reset so the text drawn next is not greyed.
    painter->setOpacity(1.0);
}

// The name, the model's text columns, then the size as the model or the thumbnail knows it.
QStringList PictureDelegate::lines(const QModelIndex& index) const {
    // Column 0's display text, the shortened address, is the first line.
    QStringList texts{index.data(Qt::DisplayRole).toString()};
    for (int column = 1; column < index.model()->columnCount(); ++column)
        texts << index.siblingAtColumn(column).data(Qt::DisplayRole).toString();
    QSize pixels = index.data(NaturalSizeRole).toSize();
    qint64 bytes = index.data(BytesRole).toLongLong();
    if (const Thumbnail* thumbnail = m_thumbnails.find(index.data(AddressRole).toString())) {
        // The model's values win; the thumbnail fills only an invalid size or negative bytes.
        if (!pixels.isValid())
            pixels = thumbnail->naturalSize;
        if (bytes < 0)
            bytes = thumbnail->bytes;
    }
    texts << sizeText(pixels, bytes);
    return texts;
}

QString sizeText(QSize pixels, qint64 bytes) {
    QStringList parts;
    if (pixels.isValid())
        parts << QStringLiteral("%1 × %2").arg(pixels.width()).arg(pixels.height());
    // Large files in whole kilobytes, so that the line fits its cell.
    constexpr qint64 kWholeFrom = 100 * 1024;
    // From 100 KB on, whole kilobytes: 150000 bytes is 146.48, shown as "146 KB"; below that
    // formatKilobytes decides the form, and negative bytes add nothing.
    if (bytes >= kWholeFrom)
        parts << QString::number(qRound64(bytes / 1024.0)) + QStringLiteral(" KB");
    else if (bytes >= 0)
        parts << QString::fromStdString(formatKilobytes(bytes)) + QStringLiteral(" KB");
    // With neither known the text is empty, and paint then skips that line.
    return parts.join(QStringLiteral(", "));
}

} // namespace brisklet::picturegrid
