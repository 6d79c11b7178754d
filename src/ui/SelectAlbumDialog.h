#pragma once

#include "AlbumDialog.h"

namespace brisklet::ui {

// "Select Pictures Album": lets the user choose a picture album. After exec() the choice is
// in gSelectedCategoryId and gSelectedCategoryName: the album after "Select Picture", 0 and
// empty after "Cancel" (or Esc), and unchanged when the window is closed by its close box.
class SelectAlbumDialog final : public AlbumDialog {
public:
    SelectAlbumDialog(AppState& state, MessageService& messages, QWidget* parent = nullptr);

protected:
    void acceptChoice() override;
    void cancelChoice() override;
};

} // namespace brisklet::ui
