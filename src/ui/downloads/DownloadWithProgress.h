#pragma once

#include "platform/network/PictureDownloader.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace brisklet {

class DownloadProgressDialog;

// Saves pictures into a folder, named as planDownloadsInto() names them, with a progress
// window over `window` whose Cancel stops what is left. finished() follows with what became of
// each picture; the window keeps answering meanwhile.
class DownloadWithProgress final : public QObject {
    Q_OBJECT
public:
    explicit DownloadWithProgress(QWidget* window, DownloadOptions options = {},
                                  QObject* parent = nullptr);
    ~DownloadWithProgress() override;

    void start(const QString& folder, const std::vector<std::string>& addresses);
    bool isRunning() const { return m_downloader != nullptr; }

signals:
    void finished(const std::vector<DownloadResult>& results);

private:
    void downloaded();

    QPointer<QWidget> m_window;
    DownloadOptions m_options;
    std::unique_ptr<PictureDownloader> m_downloader;
    QPointer<DownloadProgressDialog> m_progress; // a child of the window, which may go first
};

} // namespace brisklet
