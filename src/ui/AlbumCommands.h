#pragma once

#include "albumdb/AlbumStore.h"
#include "common/Messages.h"

#include <QString>
#include <optional>
#include <string_view>

class QWidget;

namespace brisklet::ui {

// The album commands of the album dialogs, which the album manager offers too, with the same
// words and the same rule for names: two names that differ only in letter case, in any
// script, name the same album.

// Asks for a name and creates the picture album. Nothing when the user cancels or types only
// blanks, when the name is taken (after saying so), or when the store fails (after its
// message). The album answered carries the name trimmed, as a list shows it.
std::optional<albumdb::Album> askForNewAlbum(QWidget* parent, const QString& caption,
                                             const albumdb::Database& db, MessageService& messages);

// Asks whether to delete the album, naming how many pictures go with it, and deletes it with
// them in one step; true when it is gone.
bool deleteAlbumAsked(const albumdb::Album& album, const QString& caption,
                      const albumdb::Database& db, MessageService& messages);

// "The Category NAME is already exist.", for a name as typed.
Message albumNameTaken(const std::string& typed, const QString& caption);

// A failure of the database as the album dialogs show it, under the program's name: what was
// not done, and why in words.
Message databaseError(const albumdb::Database& db, std::string_view notDone, const Error& error);

} // namespace brisklet::ui
