#pragma once

#include "albumdb/Database.h"
#include "albumdb/PictureList.h"
#include "common/Result.h"
#include "ui/picturegrid/PictureListModel.h"

#include <optional>
#include <vector>

namespace brisklet::ui {

// The pictures of one album, or of the slide-show list, for the album manager's grid. Rows are
// read a page at a time as the grid scrolls, so a list of any length opens at once. Its
// pictures drag out as DraggedPictures; the slide-show list also takes its own pictures back,
// dropped where they are to play.
class AlbumPictureModel final : public picturegrid::PictureListModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 200;

    explicit AlbumPictureModel(const albumdb::Database& db, QObject* parent = nullptr);

    // Shows the pictures of `list` that pass `filter`, from the first.
    Status show(albumdb::PictureList list, albumdb::PictureFilter filter);
    // Reads the same pictures again as far as they had been read, after a change.
    Status reload();

    albumdb::PictureList list() const { return m_list; }
    const albumdb::PictureFilter& filter() const { return m_filter; }
    const albumdb::ListedPicture& listedAt(int row) const { return m_rows.at(row).listed; }

    int rowCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // A page could not be read, said in words; the rows read so far stay.
    void readFailed(const QString& message);
    // Pictures of the slide-show list dropped before `before`, or at the end without one.
    void rearrangeRequested(const std::vector<albumdb::PictureKey>& pictures,
                            const std::optional<albumdb::PictureKey>& before);

protected:
    const picturegrid::GridPicture& pictureAt(int row) const override;

private:
    struct Row {
        albumdb::ListedPicture listed;
        picturegrid::GridPicture shown;
    };

    Result<std::vector<Row>> readRows(std::optional<std::int64_t> after, int limit) const;
    Status readFromStart(int rows);

    const albumdb::Database& m_db;
    albumdb::PictureList m_list;
    albumdb::PictureFilter m_filter;
    std::vector<Row> m_rows;
    bool m_atEnd = true;
};

} // namespace brisklet::ui
