/*
 * Holds the new-album and delete-album commands shared by the album dialogs. Each one asks the
 * user through an input box or the message service, then calls AlbumStore over the given database.
 * Store failures are shown to the user and turn into an empty answer or false, so callers only
 * update their lists on success.
 */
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
constexpr std::string_view kAlbumNotDeleted = "The album was not deleted";

// The question before an album goes, and on a line of its own what goes with it.
std::string deleteQuestion(std::int64_t pictures) {
    // The second line depends on the count: 0, 1 and many differ, and 3 gives "Its 3 pictures are
    // removed with it."
    const std::string question = std::string(kConfirmAlbumDelete) + "\n";
    if (pictures == 0)
        return question + "It holds no pictures.";
    if (pictures == 1)
        return question + "Its 1 picture is removed with it.";
    return question + "Its " + std::to_string(pictures) + " pictures are removed with it.";
}

} // namespace

std::optional<albumdb::Album> askForNewAlbum(QWidget* parent, const QString& caption,
                                             const albumdb::Database& db,
                                             MessageService& messages) {
    const auto answer = InputBox::ask(parent, caption, QString::fromLatin1(kNewAlbumPrompt));
    if (!answer)
        return std::nullopt;
    const std::string typed = answer->toStdString();
    // The trimmed name only decides whether anything was typed and goes into the album answered;
    // the store receives the name as typed.
    const std::string name = trimBlanks(typed);
    if (name.empty())
        return std::nullopt;
    auto created = albumdb::AlbumStore(db).createAlbum(typed, kAlbumKind);
    if (!created) {
        messages.show(databaseError(db, "The album was not created", created.error()));
        return std::nullopt;
    }
    // The store decides whether a name is taken, and the message quotes the name as typed.
    if (created->outcome == albumdb::Added::AlreadyPresent) {
        messages.show(albumNameTaken(typed, caption));
        return std::nullopt;
    }
    return albumdb::Album{created->id, name};
}

bool deleteAlbumAsked(const albumdb::Album& album, const QString& caption,
                      const albumdb::Database& db, MessageService& messages) {
    const auto notDeleted = [&](const Error& error) {
        messages.show({db.describeFailure(kAlbumNotDeleted, error), caption.toStdString(),
                       MessageIcon::Information});
        return false;
    };
    const albumdb::AlbumStore store(db);
    // The count is read before asking. If it cannot be read, nothing is asked and nothing is
    // deleted.
    const auto pictures = store.entryCount(album.id);
    if (!pictures)
        return notDeleted(pictures.error());
    const Message question{deleteQuestion(*pictures), caption.toStdString(),
                           MessageIcon::Information, MessageButtons::YesNo};
    // Any answer other than Yes, closing the box included, keeps the album.
    if (messages.show(question) != MessageAnswer::Yes)
        return false;
    // The album and its pictures go in one store call.
    if (auto removed = store.removeAlbumWithEntries(album.id); !removed)
        return notDeleted(removed.error());
    return true;
}

Message albumNameTaken(const std::string& typed, const QString& caption) {
    return {"The Category " + typed + " is already exist.", caption.toStdString(),
            MessageIcon::Exclamation};
}

Message databaseError(const albumdb::Database& db, std::string_view notDone, const Error& error) {
    return {db.describeFailure(notDone, error), std::string(kApplicationTitle)};
}

} // namespace brisklet::ui
