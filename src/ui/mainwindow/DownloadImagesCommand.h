#pragma once

#include "PaneDocument.h"
#include "common/Messages.h"
#include "downloads/DownloadReport.h"
#include "platform/network/PictureDownloader.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace brisklet {
class DownloadWithProgress;
}

namespace brisklet::ui {

struct DownloadImagesTiming {
    std::chrono::milliseconds pollInterval{1000};
    // How long the page may take to load before the download gives up.
    std::chrono::milliseconds loadWait{60000};
    DownloadOptions download;
};

// "Download Images": asks for a folder, waits for the pane's page to be complete, saves the
// pictures the page buttons act on (each picture of a gallery or page album once) and says
// what was saved and what not.
// run() returns at once; finished() follows when the closing message has been shown. The
// command belongs to the window it is given (as a child) and reads the pane it is given, which
// outlives it.
class DownloadImagesCommand final : public QObject {
    Q_OBJECT
public:
    using FolderPicker = std::function<QString(const QString& title)>;
    using Caption = std::function<std::string()>;

    DownloadImagesCommand(PaneDocument& pane, FolderPicker pickFolder, MessageService& messages,
                          Caption caption, QWidget* window, DownloadImagesTiming timing = {});
    ~DownloadImagesCommand() override;

    // A click while one runs is ignored.
    void run();
    bool isRunning() const { return m_running; }

signals:
    void finished();

private:
    void poll();
    void waitOrGiveUp();
    void download(const DocumentSnapshot& document);
    void downloaded(const std::vector<DownloadResult>& results);
    void end(const Message& message);
    void end();

    PaneDocument& m_pane;
    FolderPicker m_pickFolder;
    MessageService& m_messages;
    Caption m_caption;
    QPointer<QWidget> m_window;
    DownloadImagesTiming m_timing;

    bool m_running = false;
    QString m_folder;
    std::chrono::steady_clock::time_point m_giveUpAt;
    std::unique_ptr<DownloadWithProgress> m_download;
};

} // namespace brisklet::ui
