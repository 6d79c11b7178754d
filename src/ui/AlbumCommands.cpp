#include "AlbumCommands.h"

#include "InputBox.h"
#include "common/Application.h"
#include "common/Text.h"

namespace brisklet::ui {
namespace {

// The album dialogs list and create picture albums only.
constexpr albumdb::AlbumKind kAlbumKind = albumdb::AlbumKind::Picture;

constexpr const char* kNewAlbumPrompt = "Enter the Category Name.";
constexpr const char* kConfirmAlbumDelete = "Are you sure to delete Category?";

} // namespace

std::optional<albumdb::Album> askForNewAlbum(QWidget* parent, const QString& caption,
                                             const albumdb::AlbumStore& store,
                                             MessageService& messages) {
    const auto answer = InputBox::ask(parent, caption, QString::fromLatin1(kNewAlbumPrompt));
    if (!answer)
        return std::nullopt;
    const std::string typed = answer->toStdString();
    const std::string name = trimBlanks(typed);
    if (name.empty())
        return std::nullopt;
    auto created = store.createAlbum(typed, kAlbumKind);
    if (!created) {
        messages.show(databaseError(created.error()));
        return std::nullopt;
    }
    if (created->outcome == albumdb::Added::AlreadyPresent) {
        messages.show(albumNameTaken(typed, caption));
        return std::nullopt;
    }
    return albumdb::Album{created->id, name};
}

bool deleteAlbumAsked(const albumdb::Album& album, const QString& caption,
                      const albumdb::AlbumStore& store, MessageService& messages) {
    const Message question{kConfirmAlbumDelete, caption.toStdString(), MessageIcon::Information,
                           MessageButtons::YesNo};
    if (messages.show(question) != MessageAnswer::Yes)
        return false;
    if (auto removed = store.removeAlbumWithEntries(album.id); !removed) {
        const Error& error = removed.error();
        messages.show({"ERR! errDeletePageLink\r\n" + error.description, std::to_string(error.code),
                       MessageIcon::Information});
        return false;
    }
    return true;
}

Message albumNameTaken(const std::string& typed, const QString& caption) {
    return {"The Category " + typed + " is already exist.", caption.toStdString(),
            MessageIcon::Exclamation};
}

Message databaseError(const Error& error) {
    return {error.description, std::string(kApplicationTitle)};
}

} // namespace brisklet::ui
