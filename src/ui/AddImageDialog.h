#pragma once

#include "AlbumDialog.h"

namespace brisklet::ui {

// "Add Image to Album": saves the address of the run into the chosen picture album, with an
// expiry date if one is set, and closes.
class AddImageDialog final : public AlbumDialog {
public:
    AddImageDialog(AppState& state, MessageService& messages, QWidget* parent = nullptr);

protected:
    void acceptChoice() override;
    void cancelChoice() override;
};

} // namespace brisklet::ui
