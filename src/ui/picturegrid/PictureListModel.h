#pragma once

#include <QAbstractTableModel>
#include <QSize>
#include <QString>
#include <QStringList>

namespace brisklet::picturegrid {

// One picture as a grid shows it.
struct GridPicture {
    QString address;
    QSize naturalSize; // invalid when not known
    qint64 bytes = -1; // its size as served; -1 when not known
    QStringList texts; // one for each text column of the model
    bool dimmed = false;
};

// A list of pictures for a picture grid: a subclass holds the rows (all at once, or fetched as
// the grid scrolls) and answers pictureAt(); this class answers the grid's roles from them.
class PictureListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PictureListModel(QStringList textColumns, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    // The picture of a row that rowCount() counts.
    virtual const GridPicture& pictureAt(int row) const = 0;

private:
    QVariant pictureData(const GridPicture& picture, int role) const;

    QStringList m_textColumns;
};

// The last part of an address's path, which names the picture; the address itself when the
// path has none.
QString pictureName(const QString& address);

} // namespace brisklet::picturegrid
