#include "AlbumList.h"

#include <QTimer>

namespace brisklet::ui {
namespace {

constexpr int kAlbumIdRole = Qt::UserRole; // 0 for the slide-show list: album IDs start at 1

QListWidgetItem* entry(const QString& text, int albumId, QListWidget* list) {
    auto* item = new QListWidgetItem(text, list);
    item->setData(kAlbumIdRole, albumId);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
    return item;
}

} // namespace

AlbumList::AlbumList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("albumList"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::DropOnly);
    // Drops land on an entry, never between two.
    setDragDropOverwriteMode(true);
    setDropIndicatorShown(true);
    connect(this, &QListWidget::currentRowChanged, this, [this] { emit currentListChanged(); });
}

void AlbumList::fill(const std::vector<albumdb::Album>& albums) {
    const albumdb::PictureList chosen = current();
    const QSignalBlocker quiet(this);
    clear();
    QListWidgetItem* slideShow = entry(tr("Slide-show list"), 0, this);
    QFont italic = font();
    italic.setItalic(true);
    slideShow->setFont(italic);
    for (const albumdb::Album& album : albums)
        entry(QString::fromStdString(album.name), album.id, this);
    QListWidgetItem* keep = itemFor(chosen);
    setCurrentItem(keep != nullptr ? keep : slideShow);
}

albumdb::PictureList AlbumList::current() const {
    return listOf(currentItem());
}

void AlbumList::choose(albumdb::PictureList list) {
    if (QListWidgetItem* item = itemFor(list))
        setCurrentItem(item);
}

std::optional<albumdb::Album> AlbumList::currentAlbum() const {
    const QListWidgetItem* item = currentItem();
    if (item == nullptr || listOf(item).isSlideShow())
        return std::nullopt;
    return albumdb::Album{*listOf(item).albumId, item->text().toStdString()};
}

std::vector<ListChoice> AlbumList::otherLists(albumdb::PictureList list) const {
    std::vector<ListChoice> choices;
    for (int row = 0; row < count(); ++row)
        if (listOf(item(row)) != list)
            choices.push_back({listOf(item(row)), item(row)->text()});
    return choices;
}

QString AlbumList::describe(albumdb::PictureList list) const {
    const QListWidgetItem* item = itemFor(list);
    if (list.isSlideShow() || item == nullptr)
        return list.isSlideShow() ? tr("the slide-show list") : tr("the album");
    return QStringLiteral("\"%1\"").arg(item->text());
}

QListWidgetItem* AlbumList::itemFor(albumdb::PictureList list) const {
    for (int row = 0; row < count(); ++row)
        if (listOf(item(row)) == list)
            return item(row);
    return nullptr;
}

albumdb::PictureList AlbumList::listOf(const QListWidgetItem* item) {
    const int id = item != nullptr ? item->data(kAlbumIdRole).toInt() : 0;
    if (id <= 0)
        return albumdb::PictureList::slideShow();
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
    if (!dragged || index < 0 || index >= count())
        return false;
    const albumdb::PictureList onto = listOf(item(index));
    if (onto == dragged->from)
        return false;
    // The desktop proposes a copy while Ctrl is held.
    const albumdb::Transfer how =
        action == Qt::CopyAction ? albumdb::Transfer::Copy : albumdb::Transfer::Move;
    // The drag is still under way: what the drop starts (and the messages it may show) comes
    // after it.
    QTimer::singleShot(0, this, [this, pictures = std::move(*dragged), onto, how] {
        emit picturesDropped(pictures, onto, how);
    });
    return true;
}

} // namespace brisklet::ui
