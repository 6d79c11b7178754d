#pragma once

#include "AlbumManagerHooks.h"
#include "albumdb/AlbumStore.h"
#include "common/Messages.h"

#include <QMainWindow>
#include <cstdint>
#include <set>
#include <utility>

class QLabel;
class QPushButton;

namespace brisklet {
struct AppState;
namespace picturegrid {
class PictureGrid;
}
} // namespace brisklet

namespace brisklet::ui {

class AlbumList;
class AlbumPictureModel;
class PictureCommands;
class PictureFilterBar;
struct PictureSelection;

// "Manage Albums": the picture albums on the left, with the slide-show list first and the
// pictures whose album is gone next, when there are any; the pictures of the one chosen on the
// right, filtered as the user types; and what can be done with them: remove, move or copy to
// another album (also by dragging onto it, Ctrl to copy), expiry dates, the browser, the
// clipboard, a download and a slide show. The slide-show list is rearranged by dragging within
// it. When the window comes to the front after another run changed the database, it reads
// everything anew.
class AlbumManagerWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Manage Albums";

    AlbumManagerWindow(AppState& state, MessageService& messages, AlbumManagerHooks hooks,
                       QWidget* parent = nullptr);
    ~AlbumManagerWindow() override;

    // Reads the albums and the pictures shown anew, keeping the list shown and the pictures
    // selected where they are still there.
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    using SelectedKeys = std::set<std::pair<std::int64_t, std::string>>;

    QWidget* buildAlbumSide();
    QWidget* buildPictureSide();
    void buildActions();
    void buildMenus();
    void connectHandlers();
    QAction* action(const char* name, const QString& text, const QKeySequence& shortcut = {});

    void fillAlbums();
    void showChosenList();
    void applyFilter();
    void reloadPictures();
    void select(const SelectedKeys& keys);
    SelectedKeys selectedKeys() const;
    PictureSelection selection() const;
    void countPictures();
    void showCount();
    void updateActions();

    void newAlbum();
    void renameAlbum();
    void deleteAlbum();
    // What was not done, with the reason.
    void fail(const QString& notDone, const Error& error);
    void showFailure(const std::string& text);

    AppState& m_state;
    MessageService& m_messages;
    AlbumManagerHooks m_hooks;
    albumdb::AlbumStore m_store;
    std::int64_t m_seenVersion = 0;
    std::int64_t m_shown = 0;
    std::int64_t m_total = 0;

    AlbumList* m_albums = nullptr;
    QPushButton* m_newButton = nullptr;
    QPushButton* m_renameButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    PictureFilterBar* m_filter = nullptr;
    picturegrid::PictureGrid* m_grid = nullptr;
    AlbumPictureModel* m_model = nullptr;
    QLabel* m_count = nullptr;
    PictureCommands* m_commands = nullptr;

    struct Actions {
        QAction* newAlbum;
        QAction* renameAlbum;
        QAction* deleteAlbum;
        QAction* removeExpired;
        QAction* removeExpiredEverywhere;
        QAction* refresh;
        QAction* close;
        QAction* remove;
        QAction* move;
        QAction* copy;
        QAction* setExpiry;
        QAction* clearExpiry;
        QAction* open;
        QAction* copyAddresses;
        QAction* download;
        QAction* play;
        QAction* selectAll;
        QAction* find;
    } m_actions{};
};

} // namespace brisklet::ui
