/*
 * A QListView set up as a wrapping grid with drag and drop, owning a thumbnail cache and delegate
 * sized to its screen. useThumbnailBox turns the logical box into device pixels and, when that
 * changes, replaces the cache and delegate together, connecting each arrival to a viewport
 * repaint; resizeEvent calls it again so a pixel ratio known only on screen takes effect.
 */
#include "PictureGrid.h"

#include "PictureDelegate.h"
#include "ThumbnailCache.h"

#include <QResizeEvent>
#include <algorithm>

namespace brisklet::picturegrid {
namespace {

// The thumbnail box in logical pixels, 4:3.
constexpr QSize kThumbnailBox(144, 108);

} // namespace

PictureGrid::PictureGrid(QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("pictureGrid"));
    // A list that flows left to right and wraps: a grid whose drops fall between cells.
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    // Every cell shares one size hint, which sizeHint gives alike for every row.
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    // Layout runs in batches of 1000 rows so a large model does not stall the window.
    setBatchSize(1000);
    setSpacing(2);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
    useThumbnailBox(kThumbnailBox);
}

PictureGrid::~PictureGrid() = default;

void PictureGrid::useThumbnailBox(QSize logical) {
    // 144×108 at ratio 1.5 gives 216×162 device pixels.
    const QSize device = (QSizeF(logical) * devicePixelRatioF()).toSize();
    // An unchanged box keeps the cache, so resizing does not drop loaded thumbnails.
    if (m_thumbnails != nullptr && m_thumbnails->box() == device)
        return;
    auto* thumbnails = new ThumbnailCache(device, this);
    auto* delegate = new PictureDelegate(*thumbnails, this);
    connect(thumbnails, &ThumbnailCache::arrived, viewport(), qOverload<>(&QWidget::update));
    // The new delegate is set before the old one is deleted, so the view never holds a deleted
    // delegate.
    setItemDelegate(delegate);
    delete m_delegate;
    delete m_thumbnails;
    m_thumbnails = thumbnails;
    m_delegate = delegate;
}

QList<int> PictureGrid::selectedRows() const {
    QList<int> rows;
    if (selectionModel() == nullptr)
        return rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        if (range.left() <= modelColumn() && modelColumn() <= range.right())
            for (int row = range.top(); row <= range.bottom(); ++row)
                rows << row;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void PictureGrid::selectAll() {
    if (model() == nullptr)
        return;
    // Fetches every remaining row first, so the selection covers rows not yet scrolled to.
    while (model()->canFetchMore(rootIndex()))
        model()->fetchMore(rootIndex());
    QListView::selectAll();
}

// The screen's pixel ratio is known once the grid is on one.
void PictureGrid::resizeEvent(QResizeEvent* event) {
    useThumbnailBox(kThumbnailBox);
    QListView::resizeEvent(event);
}

} // namespace brisklet::picturegrid
