#pragma once

#include "albumdb/AlbumStore.h"
#include "albumdb/PictureList.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace brisklet::ui {

// A list the user may send pictures to, as a chooser offers it.
struct ListChoice {
    albumdb::PictureList list;
    QString name;
};

// What the album manager asks of the desktop and of the window that opened it. desktop()
// gives the real dialogs and the user's browser; tests put their own in.
struct AlbumManagerHooks {
    // Plays the addresses as a slide show, in the order given.
    std::function<void(const std::vector<std::string>& addresses)> playSlideShow;
    // Hands a web address to the user's browser; false when that failed.
    std::function<bool(const QUrl& address)> openInBrowser;
    // Which list the pictures go to; nothing on Cancel.
    std::function<std::optional<albumdb::PictureList>(QWidget* parent, const QString& title,
                                                      const std::vector<ListChoice>& choices)>
        chooseList;
    // An expiry date for the pictures; nothing on Cancel.
    std::function<std::optional<QDateTime>(QWidget* parent)> askExpiry;

    static AlbumManagerHooks desktop();
};

} // namespace brisklet::ui
