/*
 * Sets up the shared album dialog as "Add Image to Album" with the album commands shown. When OK
 * is pressed, it stores the run's page address in the chosen album.
 */
#include "AddImageDialog.h"

#include "platform/dbus/DesktopNotification.h"
#include "startup/AppState.h"

namespace brisklet::ui {
namespace {

AlbumDialogLook addImageLook() {
    AlbumDialogLook look;
    look.objectName = QStringLiteral("addImageDialog");
    look.caption = AlbumDialog::tr("Add Image to Album");
    look.okCaption = AlbumDialog::tr("Add Picture");
    look.newAlbumCaption = AlbumDialog::tr("New Album");
    look.deleteAlbumCaption = AlbumDialog::tr("DEL Album");
    look.listHeightTwips = 2190;
    look.albumCommandsShown = true;
    return look;
}

} // namespace

AddImageDialog::AddImageDialog(AppState& state, MessageService& messages, QWidget* parent)
    : AlbumDialog(state, messages, addImageLook(), parent) {
    // The base constructor does not load the albums, so the list is filled here once the controls
    // exist.
    loadAlbums();
}

void AddImageDialog::acceptChoice() {
    const auto album = selectedAlbum();
    if (!album) {
        tell("Please first select category.");
        return;
    }
    albumdb::AlbumEntry entry;
    entry.url = m_state.pageUrl;
    entry.albumId = album->id;
    // expiry() is empty unless the box is ticked, and then the entry gets no expiry.
    entry.expiry = expiry();
    entry.kind = albumdb::AlbumKind::Picture;

    auto saved = m_store.saveEntry(entry);
    if (!saved) {
        // What went wrong first, then the dialog's own word; the dialog stays open to retry.
        reportError("The picture was not added to the album \"" + album->name + "\"",
                    saved.error());
        tell("Invalid file name.Please enter again.");
        return;
    }
    // A duplicate only informs the user; the dialog stays open so another album can be chosen.
    if (*saved == albumdb::Added::AlreadyPresent) {
        tell("This URL is already exist. ");
        return;
    }
    dbus::showDesktopNotification(QStringLiteral("Saved to album ") +
                                      QString::fromStdString(album->name),
                                  QString::fromStdString(entry.url));
    // accept() is reached only after a save that added the entry.
    accept();
}

void AddImageDialog::cancelChoice() {}

} // namespace brisklet::ui
