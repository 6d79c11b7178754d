#pragma once

#include "AlbumManagerHooks.h"
#include "DraggedPictures.h"
#include "albumdb/AlbumStore.h"
#include "albumdb/PictureListChanges.h"

#include <QListWidget>
#include <optional>
#include <vector>

namespace brisklet::ui {

// The album manager's left side: "Slide-show list" first, "Pictures without an album" when
// there are any, then the picture albums by name. Pictures dropped onto the slide-show list or
// an album go there: moved, or copied with Ctrl held.
class AlbumList final : public QListWidget {
    Q_OBJECT
public:
    explicit AlbumList(QWidget* parent = nullptr);

    // Lists the albums, and the pictures without an album when there are any, keeping the entry
    // chosen when it is still there, else choosing the slide-show list.
    void fill(const std::vector<albumdb::Album>& albums, bool picturesWithoutAlbum);
    albumdb::PictureList current() const;
    void choose(albumdb::PictureList list);
    // The album chosen; none for the slide-show list.
    std::optional<albumdb::Album> currentAlbum() const;
    // Where pictures of `list` can go: every other album and the slide-show list, as a chooser
    // offers them.
    std::vector<ListChoice> otherLists(albumdb::PictureList list) const;
    // How messages name a list: "the slide-show list", "the list of pictures without an album"
    // or the album's name in quotes.
    QString describe(albumdb::PictureList list) const;

signals:
    void currentListChanged();
    // Follows the drop once the drag has ended.
    void picturesDropped(const DraggedPictures& pictures, albumdb::PictureList onto,
                         albumdb::Transfer how);

protected:
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool dropMimeData(int index, const QMimeData* data, Qt::DropAction action) override;

private:
    QListWidgetItem* itemFor(albumdb::PictureList list) const;
    static albumdb::PictureList listOf(const QListWidgetItem* item);
};

} // namespace brisklet::ui
