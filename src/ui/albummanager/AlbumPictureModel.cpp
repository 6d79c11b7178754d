/*
 * Fills the album manager's picture grid from the album database a page at a time, and carries its
 * pictures out by drag and drop. show() and reload() reset all rows through readFromStart(). As
 * the view scrolls it calls canFetchMore() and fetchMore(), which append the next page after the
 * last row read. Each row keeps the picture as read next to the texts the grid shows, which
 * shownAs() builds once. mimeData() packs the dragged keys as DraggedPictures, and dropMimeData()
 * turns a drop within the slide-show list into a rearrangeRequested signal without changing any
 * rows itself.
 */
#include "AlbumPictureModel.h"

#include "DraggedPictures.h"
#include "albumdb/PictureListReader.h"
#include "ui/LocalDates.h"

#include <QMimeData>
#include <algorithm>

namespace brisklet::ui {
namespace {

QString dayText(std::chrono::local_seconds moment) {
    return dayOf(moment).toString(Qt::ISODate);
}

// Builds the two grid texts in the order of the column headers the constructor passes, the added
// day first. An expired picture with an expiry date reads "expired on", while one without a date
// gets no expiry text; either way it is dimmed.
picturegrid::GridPicture shownAs(const albumdb::ListedPicture& listed) {
    picturegrid::GridPicture shown;
    shown.address = QString::fromStdString(listed.key.url);
    QString added;
    if (listed.added)
        added = AlbumPictureModel::tr("Added %1").arg(dayText(*listed.added));
    QString expiry;
    if (listed.expiry && listed.expired)
        expiry = AlbumPictureModel::tr("expired on %1").arg(dayText(*listed.expiry));
    else if (listed.expiry)
        expiry = AlbumPictureModel::tr("Expires %1").arg(dayText(*listed.expiry));
    shown.texts = {added, expiry};
    shown.dimmed = listed.expired;
    return shown;
}

} // namespace

AlbumPictureModel::AlbumPictureModel(const albumdb::Database& db, QObject* parent)
    : PictureListModel({tr("Added"), tr("Expiry date")}, parent), m_db(db) {}

Status AlbumPictureModel::show(albumdb::PictureList list, albumdb::PictureFilter filter) {
    m_list = list;
    m_filter = std::move(filter);
    return readFromStart(kPageRows);
}

// Reads as many rows as were already loaded, so the grid keeps how far it had been scrolled. With
// 450 rows loaded it reads 450 at once; with 30 it still reads a full page of 200.
Status AlbumPictureModel::reload() {
    return readFromStart(std::max(kPageRows, static_cast<int>(m_rows.size())));
}

// On a failure the grid is left empty rather than showing another list's pictures.
Status AlbumPictureModel::readFromStart(int rows) {
    beginResetModel();
    auto read = readRows(std::nullopt, rows);
    m_rows = read ? std::move(*read) : std::vector<Row>{};
    // Fewer rows than asked means the list is exhausted: asking for 200 and getting 150 ends
    // fetching. Getting exactly 200 leaves one more fetchMore(), which finds nothing and only then
    // sets the end.
    m_atEnd = !read || static_cast<int>(m_rows.size()) < rows;
    endResetModel();
    if (!read)
        return read.error();
    return success();
}

Result<std::vector<AlbumPictureModel::Row>>
AlbumPictureModel::readRows(std::optional<std::int64_t> after, int limit) const {
    auto pictures = albumdb::PictureListReader(m_db).pictures(m_list, m_filter, after, limit);
    if (!pictures)
        return pictures.error();
    std::vector<Row> rows;
    rows.reserve(pictures->size());
    for (auto& listed : *pictures) {
        picturegrid::GridPicture shown = shownAs(listed);
        rows.push_back({std::move(listed), std::move(shown)});
    }
    return rows;
}

int AlbumPictureModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

bool AlbumPictureModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_atEnd;
}

// A failed page stops further fetching, so the view does not retry it on every scroll. The failure
// is reported through readFailed(), and the rows already shown stay.
void AlbumPictureModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    // The id of the last row tells the reader where to continue; with no rows yet it starts from
    // the beginning.
    const std::optional<std::int64_t> after =
        m_rows.empty() ? std::nullopt : std::optional(m_rows.back().listed.key.id);
    auto read = readRows(after, kPageRows);
    if (!read) {
        m_atEnd = true;
        emit readFailed(QString::fromStdString(m_db.describeFailure(
            tr("The next pictures could not be read").toStdString(), read.error())));
        return;
    }
    m_atEnd = static_cast<int>(read->size()) < kPageRows;
    if (read->empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(read->size()) - 1);
    std::move(read->begin(), read->end(), std::back_inserter(m_rows));
    endInsertRows();
}

const picturegrid::GridPicture& AlbumPictureModel::pictureAt(int row) const {
    return m_rows.at(row).shown;
}

QStringList AlbumPictureModel::mimeTypes() const {
    return {QString::fromLatin1(DraggedPictures::kMimeType)};
}

QMimeData* AlbumPictureModel::mimeData(const QModelIndexList& indexes) const {
    std::vector<int> rows;
    // Only column-0 indexes count, and sorting before dropping duplicates leaves each row once, in
    // grid order, however many cells of it were selected.
    for (const QModelIndex& index : indexes)
        if (index.isValid() && index.column() == 0)
            rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    DraggedPictures dragged{m_list, {}};
    for (const int row : rows)
        dragged.pictures.push_back(m_rows.at(row).listed.key);
    return dragged.toMimeData();
}

Qt::DropActions AlbumPictureModel::supportedDragActions() const {
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions AlbumPictureModel::supportedDropActions() const {
    return Qt::MoveAction | Qt::CopyAction;
}

// Only the slide-show list has an order of the user's, and only its own pictures rearrange it.
bool AlbumPictureModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                        const QModelIndex&) const {
    const auto dragged = DraggedPictures::fromMimeData(data);
    return m_list.isSlideShow() && dragged && dragged->from.isSlideShow();
}

bool AlbumPictureModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                     int column, const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Dropping on an item puts the pictures before it, and dropping between items gives the insert
    // row. A row of -1 or one past the last leaves `before` empty, which means the end of the
    // list.
    const int at = parent.isValid() ? parent.row() : row;
    std::optional<albumdb::PictureKey> before;
    if (at >= 0 && at < rowCount())
        before = m_rows.at(at).listed.key;
    emit rearrangeRequested(DraggedPictures::fromMimeData(data)->pictures, before);
    return true;
}

} // namespace brisklet::ui
