#pragma once

#include "albumdb/AlbumStore.h"

#include <optional>

class QWidget;

namespace brisklet {

struct AppState;
class MessageService;

// Lets the user choose a picture album, modally. Answers the album chosen, the empty album
// after Cancel, and nothing when the chooser was closed without an answer (its close box).
class AlbumChooser {
public:
    virtual ~AlbumChooser() = default;
    virtual std::optional<albumdb::Album> chooseAlbum(AppState& state, MessageService& messages,
                                                      QWidget* parent) = 0;
};

} // namespace brisklet
