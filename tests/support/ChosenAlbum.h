#pragma once

#include "ui/mainwindow/AlbumChooser.h"

#include <optional>

namespace brisklet::test {

// Answers the album dialog with the album the test chose, as "Select Picture" would; with none,
// as the close box would.
class ChosenAlbum final : public AlbumChooser {
public:
    std::optional<albumdb::Album> chooseAlbum(AppState&, MessageService&, QWidget*) override {
        return album;
    }

    std::optional<albumdb::Album> album;
};

} // namespace brisklet::test
