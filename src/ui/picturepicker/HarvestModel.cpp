/*
 * Keeps a page's harvested pictures, with a grid cell for each, and the rows that the filter and
 * order leave. setPictures(), setFilter() and setOrder() rebuild m_rows and its inverse
 * m_rowOfPosition with a model reset. updateHeader() and updateFromThumbnail() change one picture
 * and its cell. They then repaint its row or, when the filter or order depends on sizes, start the
 * settle timer, so that a burst of sizes costs at most one re-filter per interval.
 */
#include "HarvestModel.h"

#include "platform/network/PictureHeaderReader.h"

namespace brisklet::ui {
namespace {

// The two texts follow the model's text columns, "Found as" and "Problem": a "png" page picture
// reads "png, page picture", and an empty type reads "unknown type".
picturegrid::GridPicture cellOf(const HarvestedPicture& picture) {
    picturegrid::GridPicture cell;
    cell.address = QString::fromStdString(picture.address);
    if (picture.natural)
        cell.naturalSize = QSize(static_cast<int>(picture.natural->width),
                                 static_cast<int>(picture.natural->height));
    cell.bytes = picture.bytes.value_or(-1);
    const QString type = picture.type.empty() ? HarvestModel::tr("unknown type")
                                              : QString::fromStdString(picture.type);
    cell.texts = {type + QStringLiteral(", ") + kindText(picture.kind),
                  QString::fromStdString(picture.problem)};
    return cell;
}

} // namespace

QString kindText(PictureKind kind) {
    if (kind == PictureKind::Page)
        return HarvestModel::tr("page picture");
    // Other kinds take the name pictureKindName() gives, read as Latin-1.
    return QString::fromLatin1(pictureKindName(kind).data(),
                               static_cast<qsizetype>(pictureKindName(kind).size()));
}

HarvestModel::HarvestModel(QObject* parent)
    : PictureListModel({tr("Found as"), tr("Problem")}, parent) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &HarvestModel::settle);
}

void HarvestModel::setPictures(std::vector<HarvestedPicture> pictures) {
    m_settle.stop();
    m_pictures = std::move(pictures);
    m_cells.clear();
    m_cells.reserve(m_pictures.size());
    m_positionOfAddress.clear();
    for (std::size_t i = 0; i < m_pictures.size(); ++i) {
        m_cells.push_back(cellOf(m_pictures[i]));
        // With duplicate addresses the last position wins, so a thumbnail updates only that one.
        m_positionOfAddress.insert(QString::fromStdString(m_pictures[i].address), i);
    }
    refilter();
}

void HarvestModel::setFilter(PictureFilter filter) {
    m_filter = std::move(filter);
    refilter();
}

void HarvestModel::setOrder(PictureOrder order) {
    m_order = order;
    refilter();
}

void HarvestModel::updateHeader(std::size_t position, const PictureHeader& header) {
    // Positions outside the current harvest are ignored.
    if (position >= m_pictures.size())
        return;
    HarvestedPicture& picture = m_pictures[position];
    if (header.natural)
        picture.natural = header.natural;
    if (header.bytes)
        picture.bytes = header.bytes;
    if (!header.type.empty())
        picture.type = header.type;
    // A problem shows only while the size is still unknown.
    picture.problem = picture.natural ? std::string() : header.problem;
    changed(position);
}

void HarvestModel::updateFromThumbnail(const QString& address, QSize natural, qint64 bytes) {
    const auto found = m_positionOfAddress.constFind(address);
    // Unknown addresses, and thumbnails that found no size, change nothing.
    if (found == m_positionOfAddress.constEnd() || !natural.isValid())
        return;
    HarvestedPicture& picture = m_pictures[*found];
    // A size known already, from the harvest or a header, is kept.
    if (picture.natural)
        return;
    picture.natural = PixelSize{natural.width(), natural.height()};
    if (!picture.bytes && bytes >= 0)
        picture.bytes = bytes;
    picture.problem.clear();
    changed(*found);
}

void HarvestModel::changed(std::size_t position) {
    m_cells[position] = cellOf(m_pictures[position]);
    // When sizes can move pictures in or out or change the order, the rows wait for settle().
    // Otherwise only this row is repainted, and not at all while it is filtered out (row -1).
    if (dependsOnSizes()) {
        if (!m_settle.isActive()) // a stream of sizes settles a few times a second
            m_settle.start();
    } else if (const int row = rowOf(position); row >= 0) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

int HarvestModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int HarvestModel::unjudgedCount() const {
    return static_cast<int>(brisklet::unjudgedCount(m_pictures, m_filter));
}

int HarvestModel::rowOf(std::size_t position) const {
    // Positions past the harvest give -1, as filtered-out ones do.
    return position < m_rowOfPosition.size() ? m_rowOfPosition[position] : -1;
}

const picturegrid::GridPicture& HarvestModel::pictureAt(int row) const {
    // at() throws for a row outside m_rows.
    return m_cells.at(positionOf(row));
}

void HarvestModel::refilter() {
    beginResetModel();
    // For example, m_rows {4, 1} gives m_rowOfPosition[4] = 0, [1] = 1, and -1 for every other
    // position.
    m_rows = orderedPictures(m_pictures, m_filter, m_order);
    m_rowOfPosition.assign(m_pictures.size(), -1);
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        m_rowOfPosition[m_rows[row]] = static_cast<int>(row);
    endResetModel();
}

// Sizes that came in meanwhile may let pictures in or out, or move them.
void HarvestModel::settle() {
    // When the rows are the same, only a repaint is sent, which keeps the selection and scroll
    // that a reset would lose.
    if (orderedPictures(m_pictures, m_filter, m_order) != m_rows)
        return refilter();
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool HarvestModel::dependsOnSizes() const {
    // The type counts because a header can change a picture's type; the address text never
    // changes.
    return m_filter.minWidth > 0 || m_filter.minHeight > 0 || m_order != PictureOrder::PageOrder ||
           !m_filter.types.empty();
}

} // namespace brisklet::ui
