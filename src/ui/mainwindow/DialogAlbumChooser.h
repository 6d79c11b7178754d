#pragma once

#include "AlbumChooser.h"

namespace brisklet::ui {

// The album chooser of a real run: the "Select Pictures Album" dialog, modal.
class DialogAlbumChooser final : public AlbumChooser {
public:
    std::optional<albumdb::Album> chooseAlbum(AppState& state, MessageService& messages,
                                              QWidget* parent) override;
};

} // namespace brisklet::ui
