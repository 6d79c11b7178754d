#pragma once

#include "AlbumManagerHooks.h"
#include "albumdb/Database.h"
#include "albumdb/PictureListChanges.h"
#include "common/Messages.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace brisklet {
class DownloadWithProgress;
}

namespace brisklet::ui {

class AlbumList;

// Pictures the user chose in the album manager, and the list they are in.
struct PictureSelection {
    albumdb::PictureList list;
    std::vector<albumdb::ListedPicture> pictures;

    std::vector<albumdb::PictureKey> keys() const;
    std::vector<std::string> addresses() const;
};

// What the album manager does with pictures. A change to the database is one transaction:
// when it fails, what was not done is shown with the reason, and nothing has changed. changed()
// follows every change that was made.
class PictureCommands final : public QObject {
    Q_OBJECT
public:
    PictureCommands(const albumdb::Database& db, MessageService& messages,
                    const AlbumManagerHooks& hooks, const AlbumList& albums, QWidget* window);
    ~PictureCommands() override;

    void remove(const PictureSelection& chosen);
    // Asks where to, then moves or copies.
    void transferAsked(const PictureSelection& chosen, albumdb::Transfer how);
    void transfer(albumdb::PictureList from, const std::vector<albumdb::PictureKey>& pictures,
                  albumdb::PictureList to, albumdb::Transfer how);
    void setExpiry(const PictureSelection& chosen);
    void clearExpiry(const PictureSelection& chosen);
    // The expired entries of one album, or of every album without one.
    void removeExpired(std::optional<albumdb::PictureList> album);
    void openInBrowser(const PictureSelection& chosen);
    void copyAddresses(const PictureSelection& chosen);
    void download(const PictureSelection& chosen);
    // The pictures chosen that have not expired, or the whole list when none are chosen.
    void play(const PictureSelection& chosen);
    void rearrange(const std::vector<albumdb::PictureKey>& pictures,
                   const std::optional<albumdb::PictureKey>& before);

signals:
    void changed();
    // The pictures of a rearrangement where they stand now.
    void rearranged(const std::vector<albumdb::PictureKey>& pictures);

private:
    void changeExpiry(const PictureSelection& chosen,
                      std::optional<std::chrono::local_seconds> expiry);
    bool ask(const QString& question);
    void tell(const QString& text, MessageIcon icon = MessageIcon::Information);
    void fail(const QString& notDone, const Error& error);
    std::string caption() const;

    const albumdb::Database& m_db;
    MessageService& m_messages;
    const AlbumManagerHooks& m_hooks;
    const AlbumList& m_albums;
    QPointer<QWidget> m_window;
    std::unique_ptr<DownloadWithProgress> m_download;
};

} // namespace brisklet::ui
