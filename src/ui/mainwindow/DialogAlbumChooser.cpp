/*
 * Shows the album selection dialog modally and answers what it recorded as chosen, however it was
 * closed.
 */
#include "DialogAlbumChooser.h"

#include "ui/SelectAlbumDialog.h"

namespace brisklet::ui {

std::optional<albumdb::Album>
DialogAlbumChooser::chooseAlbum(AppState& state, MessageService& messages, QWidget* parent) {
    SelectAlbumDialog dialog(state, messages, parent);
    dialog.exec();
    return dialog.chosenAlbum();
}

} // namespace brisklet::ui
