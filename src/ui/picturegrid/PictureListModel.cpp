/*
 * A table model over GridPicture rows: column 0 answers the picture roles the delegate reads, and
 * each further column shows one of the picture's texts under the header names given at
 * construction. rowCount and pictureAt supply the rows.
 */
#include "PictureListModel.h"

#include "PictureRoles.h"

namespace brisklet::picturegrid {

PictureListModel::PictureListModel(QStringList textColumns, QObject* parent)
    : QAbstractTableModel(parent), m_textColumns(std::move(textColumns)) {}

int PictureListModel::columnCount(const QModelIndex& parent) const {
    // A flat table: any valid parent has no columns.
    return parent.isValid() ? 0 : 1 + static_cast<int>(m_textColumns.size());
}

QVariant PictureListModel::data(const QModelIndex& index, int role) const {
    // An invalid index or a row past rowCount answers nothing.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const GridPicture& picture = pictureAt(index.row());
    if (index.column() == 0)
        return pictureData(picture, role);
    // A picture with fewer texts than columns leaves the remaining cells empty.
    if (role == Qt::DisplayRole && index.column() - 1 < picture.texts.size())
        return picture.texts.at(index.column() - 1);
    return {};
}

QVariant PictureListModel::pictureData(const GridPicture& picture, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        // The cell shows the address without its web scheme; the tooltip and AddressRole give it
        // whole.
        return shownAddress(picture.address);
    case Qt::ToolTipRole:
    case AddressRole:
        return picture.address;
    case NaturalSizeRole:
        return picture.naturalSize;
    case BytesRole:
        return picture.bytes;
    case DimmedRole:
        return picture.dimmed;
    default:
        return {};
    }
}

QVariant PictureListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == 0)
        return tr("Picture");
    if (section - 1 < m_textColumns.size())
        return m_textColumns.at(section - 1);
    return {};
}

Qt::ItemFlags PictureListModel::flags(const QModelIndex& index) const {
    // Only the root accepts drops, so a drop lands between cells and never onto a picture.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}

QString shownAddress(const QString& address) {
    // The first matching prefix is cut, ignoring case; any other address stays whole.
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")})
        if (address.startsWith(scheme, Qt::CaseInsensitive))
            return address.mid(scheme.size());
    return address;
}

} // namespace brisklet::picturegrid
