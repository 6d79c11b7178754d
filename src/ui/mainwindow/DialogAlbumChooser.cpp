#include "DialogAlbumChooser.h"

#if __has_include("ui/SelectAlbumDialog.h")
#include "ui/SelectAlbumDialog.h"
#define BRISKLET_HAS_SELECT_ALBUM_DIALOG 1
#else
#include <stdexcept>
#endif

namespace brisklet::ui {

void DialogAlbumChooser::chooseAlbum(AppState& state, MessageService& messages, QWidget* parent) {
#ifdef BRISKLET_HAS_SELECT_ALBUM_DIALOG
    SelectAlbumDialog dialog(state, messages, parent);
    dialog.exec();
#else
    (void)state, (void)messages, (void)parent;
    throw std::runtime_error("Choosing an album is not available in this version of Brisklet.");
#endif
}

} // namespace brisklet::ui
