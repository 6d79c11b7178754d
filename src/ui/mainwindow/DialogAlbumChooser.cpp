#include "DialogAlbumChooser.h"

#include "ui/SelectAlbumDialog.h"

namespace brisklet::ui {

void DialogAlbumChooser::chooseAlbum(AppState& state, MessageService& messages, QWidget* parent) {
    SelectAlbumDialog dialog(state, messages, parent);
    dialog.exec();
}

} // namespace brisklet::ui
