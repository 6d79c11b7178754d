#pragma once

#include "albumdb/AlbumStore.h"
#include "common/Messages.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace brisklet {
class DownloadWithProgress;
}

namespace brisklet::ui {

// What the picker asks of the window that opened it; tests put their own in.
struct PickerHooks {
    // The album chooser: the album chosen, the empty album after Cancel, nothing when it was
    // closed without an answer.
    std::function<std::optional<albumdb::Album>(QWidget* parent)> chooseAlbum;
};

// What the picker does with the pictures chosen. Each closes with a message that tells what
// became of them.
class PickerActions final : public QObject {
    Q_OBJECT
public:
    PickerActions(const albumdb::Database& db, MessageService& messages, PickerHooks hooks,
                  QWidget* window);
    ~PickerActions() override;

    // Into a folder the user picks, starting where the last download went (the Pictures folder
    // the first time), with progress and Cancel; numbered names, nothing replaced.
    void download(const std::vector<std::string>& addresses);
    // Each as a picture entry of the album the user chooses, in one transaction.
    void addToAlbum(const std::vector<std::string>& addresses);
    void addToSlideShow(const std::vector<std::string>& addresses);
    // One address a line, onto the clipboard.
    void copyAddresses(const std::vector<std::string>& addresses);

    bool isDownloading() const;

signals:
    // A download has ended and its message was shown.
    void downloaded();

private:
    void tell(const std::string& text, MessageIcon icon = MessageIcon::Information);
    std::string caption() const;

    const albumdb::Database& m_db;
    MessageService& m_messages;
    PickerHooks m_hooks;
    QPointer<QWidget> m_window;
    std::unique_ptr<DownloadWithProgress> m_download;
};

// "3 pictures added to "Holiday"; 2 were there already." and the like.
std::string additionReport(std::int64_t added, std::int64_t alreadyThere, const std::string& where);

} // namespace brisklet::ui
