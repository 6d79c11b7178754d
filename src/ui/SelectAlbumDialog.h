#pragma once

#include "AlbumDialog.h"

#include <optional>

namespace brisklet::ui {

// "Select Pictures Album": lets the user choose a picture album.
class SelectAlbumDialog final : public AlbumDialog {
public:
    SelectAlbumDialog(AppState& state, MessageService& messages, QWidget* parent = nullptr);

    // The user's answer once exec() returns: the selected album after "Select Picture", the
    // empty album (no album) after "Cancel" or Esc, and nothing when the window was closed by
    // its close box, which answers nothing: the caller keeps the album it had.
    std::optional<albumdb::Album> chosenAlbum() const { return m_chosenAlbum; }

protected:
    void acceptChoice() override;
    void cancelChoice() override;

private:
    std::optional<albumdb::Album> m_chosenAlbum;
};

} // namespace brisklet::ui
