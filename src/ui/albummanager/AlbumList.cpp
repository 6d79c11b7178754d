/*
 * Builds the album manager's left-hand list, one item per picture list, with each item's album ID
 * stored in a data role. Zero and -1 mark the two lists that are no album. listOf and itemFor map
 * items to PictureList values and back, and every lookup here goes through them. Dropped pictures
 * are taken only by a list that takes pictures and differs from their source. The transfer is then
 * announced by a signal on the next event-loop turn.
 */
#include "AlbumList.h"

#include <QTimer>

namespace brisklet::ui {
namespace {

// Album IDs start at 1: the two lists that are no album take numbers below.
constexpr int kAlbumIdRole = Qt::UserRole;
constexpr int kSlideShowId = 0;
constexpr int kWithoutAlbumId = -1;

// Every entry can be selected and takes drops; fill() takes the drop flag off again for the
// pictures without an album.
QListWidgetItem* entry(const QString& text, int albumId, QListWidget* list) {
    auto* item = new QListWidgetItem(text, list);
    item->setData(kAlbumIdRole, albumId);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
    return item;
}

// The lists that are no album stand apart from the albums' names.
QListWidgetItem* listEntry(const QString& text, int id, QListWidget* list) {
    QListWidgetItem* item = entry(text, id, list);
    // A copy of the list's font, so only this item turns italic.
    QFont italic = list->font();
    italic.setItalic(true);
    item->setFont(italic);
    return item;
}

} // namespace

AlbumList::AlbumList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("albumList"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The view takes drops but starts no drags: items here cannot be dragged out.
    setDragDropMode(QAbstractItemView::DropOnly);
    // Drops land on an entry, never between two.
    setDragDropOverwriteMode(true);
    setDropIndicatorShown(true);
    // The row is not passed on; listeners ask current() for the list.
    connect(this, &QListWidget::currentRowChanged, this, [this] { emit currentListChanged(); });
}

void AlbumList::fill(const std::vector<albumdb::Album>& albums, bool picturesWithoutAlbum) {
    // The chosen list is remembered before clear() removes its item.
    const albumdb::PictureList chosen = current();
    // With signals blocked, the refill sends no currentListChanged, even when the chosen entry
    // changes. Callers must show the new choice themselves.
    const QSignalBlocker quiet(this);
    clear();
    QListWidgetItem* slideShow = listEntry(tr("Slide-show list"), kSlideShowId, this);
    // Pictures only leave this list: nothing can be dropped onto it.
    if (picturesWithoutAlbum)
        listEntry(tr("Pictures without an album"), kWithoutAlbumId, this)
            ->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    for (const albumdb::Album& album : albums)
        entry(QString::fromStdString(album.name), album.id, this);
    // If the remembered list is gone, a deleted album for instance, the slide-show entry is
    // chosen.
    QListWidgetItem* keep = itemFor(chosen);
    setCurrentItem(keep != nullptr ? keep : slideShow);
}

albumdb::PictureList AlbumList::current() const {
    // No current item reads as the slide-show list, by listOf's null rule.
    return listOf(currentItem());
}

void AlbumList::choose(albumdb::PictureList list) {
    // A list with no entry leaves the current entry as it was.
    if (QListWidgetItem* item = itemFor(list))
        setCurrentItem(item);
}

std::optional<albumdb::Album> AlbumList::currentAlbum() const {
    const QListWidgetItem* item = currentItem();
    if (item == nullptr || !listOf(item).isAlbum())
        return std::nullopt;
    // The name is the item's text, so it is the name as of the last fill.
    return albumdb::Album{listOf(item).albumId, item->text().toStdString()};
}

std::vector<ListChoice> AlbumList::otherLists(albumdb::PictureList list) const {
    std::vector<ListChoice> choices;
    // Choices follow display order; `list` itself and lists that take no pictures are skipped.
    for (int row = 0; row < count(); ++row)
        if (const albumdb::PictureList other = listOf(item(row));
            other != list && other.takesPictures())
            choices.push_back({other, item(row)->text()});
    return choices;
}

QString AlbumList::describe(albumdb::PictureList list) const {
    switch (list.kind) {
    case albumdb::PictureList::Kind::SlideShow:
        return tr("the slide-show list");
    case albumdb::PictureList::Kind::WithoutAlbum:
        return tr("the list of pictures without an album");
    case albumdb::PictureList::Kind::Album:
        break;
    }
    const QListWidgetItem* item = itemFor(list);
    // An album with no entry here falls back to the generic phrase.
    return item != nullptr ? QStringLiteral("\"%1\"").arg(item->text()) : tr("the album");
}

QListWidgetItem* AlbumList::itemFor(albumdb::PictureList list) const {
    // A linear scan in which the first matching row wins.
    for (int row = 0; row < count(); ++row)
        if (listOf(item(row)) == list)
            return item(row);
    return nullptr;
}

albumdb::PictureList AlbumList::listOf(const QListWidgetItem* item) {
    // A null item counts as the slide-show list, so callers need no null check.
    const int id = item != nullptr ? item->data(kAlbumIdRole).toInt() : kSlideShowId;
    if (id == kWithoutAlbumId)
        return albumdb::PictureList::withoutAlbum();
    if (id == kSlideShowId)
        return albumdb::PictureList::slideShow();
    // IDs are held as int in the item but narrowed to the 16-bit album ID.
    return albumdb::PictureList::album(static_cast<std::int16_t>(id));
}

QStringList AlbumList::mimeTypes() const {
    return {QString::fromLatin1(DraggedPictures::kMimeType)};
}

Qt::DropActions AlbumList::supportedDropActions() const {
    return Qt::MoveAction | Qt::CopyAction;
}

// A drop onto the list the pictures come from changes nothing.
bool AlbumList::dropMimeData(int index, const QMimeData* data, Qt::DropAction action) {
    auto dragged = DraggedPictures::fromMimeData(data);
    // index is a row; -1, a drop on empty space, is refused along with data that is not dragged
    // pictures.
    if (!dragged || index < 0 || index >= count())
        return false;
    const albumdb::PictureList onto = listOf(item(index));
    // Also refused: drops onto lists that take no pictures.
    if (onto == dragged->from || !onto.takesPictures())
        return false;
    // The desktop proposes a copy while Ctrl is held.
    const albumdb::Transfer how =
        action == Qt::CopyAction ? albumdb::Transfer::Copy : albumdb::Transfer::Move;
    // The drag is still under way: what the drop starts (and the messages it may show) comes
    // after it.
    QTimer::singleShot(0, this, [this, pictures = std::move(*dragged), onto, how] {
        emit picturesDropped(pictures, onto, how);
    });
    // True tells Qt the drop was taken, though the transfer itself has not yet run.
    return true;
}

} // namespace brisklet::ui
