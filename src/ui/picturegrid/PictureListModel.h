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

// An address as a cell shows it: a web address without its "http://" or "https://", which
// every picture of a list would repeat; any other address whole.
QString shownAddress(const QString& address);

} // namespace brisklet::picturegrid
