#pragma once

#include "pages/PictureOrder.h"
#include "ui/picturegrid/PictureListModel.h"

#include <QHash>
#include <QTimer>
#include <vector>

namespace brisklet {
struct PictureHeader;
}

namespace brisklet::ui {

// A page's harvested pictures for the picker's grid: those the filter keeps, in the order
// chosen. Sizes read later come in through updateHeader(); while a filter or an order depends
// on sizes, the rows follow them a moment later.
class HarvestModel final : public picturegrid::PictureListModel {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 250;

    explicit HarvestModel(QObject* parent = nullptr);

    void setPictures(std::vector<HarvestedPicture> pictures);
    void setFilter(PictureFilter filter);
    void setOrder(PictureOrder order);
    // What was learnt of picture `position` (in harvest order) from its header. A size known
    // already stays when the header gives none.
    void updateHeader(std::size_t position, const PictureHeader& header);
    // The size its thumbnail found, for a picture whose size is not known yet.
    void updateFromThumbnail(const QString& address, QSize natural, qint64 bytes);

    int rowCount(const QModelIndex& parent = {}) const override;
    int totalCount() const { return static_cast<int>(m_pictures.size()); }
    // Pictures the filter leaves out only because their size is not known (yet).
    int unjudgedCount() const;
    const std::vector<HarvestedPicture>& pictures() const { return m_pictures; }
    // The harvest position of a row, and the row of a harvest position (-1 when filtered out).
    std::size_t positionOf(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }
    int rowOf(std::size_t position) const;
    const HarvestedPicture& pictureOfRow(int row) const { return m_pictures.at(positionOf(row)); }

protected:
    const picturegrid::GridPicture& pictureAt(int row) const override;

private:
    void refilter();
    void changed(std::size_t position);
    void settle();
    bool dependsOnSizes() const;

    std::vector<HarvestedPicture> m_pictures;
    std::vector<picturegrid::GridPicture> m_cells; // one for each picture
    std::vector<std::size_t> m_rows;
    std::vector<int> m_rowOfPosition;
    QHash<QString, std::size_t> m_positionOfAddress;
    PictureFilter m_filter;
    PictureOrder m_order = PictureOrder::PageOrder;
    QTimer m_settle;
};

// Where a picture was found, as its cell says it.
QString kindText(PictureKind kind);

} // namespace brisklet::ui
