#pragma once

class QWidget;

namespace brisklet {

struct AppState;
class MessageService;

// Lets the user choose a picture album, modally. The choice is left in gSelectedCategoryId
// and gSelectedCategoryName as the select dialog leaves them (0 and empty after Cancel,
// unchanged when it was closed by its close box).
class AlbumChooser {
public:
    virtual ~AlbumChooser() = default;
    virtual void chooseAlbum(AppState& state, MessageService& messages, QWidget* parent) = 0;
};

} // namespace brisklet
