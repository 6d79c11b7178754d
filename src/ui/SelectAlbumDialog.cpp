/*
 * Sets up the shared album dialog as an album picker and records the user's answer for the caller
 * to read once exec() returns.
 */
#include "SelectAlbumDialog.h"

namespace brisklet::ui {
namespace {

AlbumDialogLook selectAlbumLook() {
    AlbumDialogLook look;
    look.objectName = QStringLiteral("selectAlbumDialog");
    look.caption = AlbumDialog::tr("Select Pictures Album");
    look.okCaption = AlbumDialog::tr("Select Picture");
    look.newAlbumCaption = AlbumDialog::tr("New Category");
    look.deleteAlbumCaption = AlbumDialog::tr("DEL Category");
    // In twips: at 15 to a pixel this is a list 272 pixels tall.
    look.listHeightTwips = 4080;
    look.albumCommandsShown = false;
    return look;
}

} // namespace

SelectAlbumDialog::SelectAlbumDialog(AppState& state, MessageService& messages, QWidget* parent)
    : AlbumDialog(state, messages, selectAlbumLook(), parent) {
    // The albums are loaded in the derived constructor, after the base has been built with this
    // look.
    loadAlbums();
}

void SelectAlbumDialog::acceptChoice() {
    const auto album = selectedAlbum();
    if (!album) {
        // With no selection the dialog stays open and the answer stays unset.
        tell("Please first select picture album.");
        return;
    }
    m_chosenAlbum = *album;
    accept();
}

void SelectAlbumDialog::cancelChoice() {
    // An empty Album rather than nullopt, so the caller can tell Cancel apart from the close box.
    m_chosenAlbum = albumdb::Album{};
}

} // namespace brisklet::ui
