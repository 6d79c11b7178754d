/*
 * Runs one PictureDownloader behind a DownloadProgressDialog. start() links the downloader's
 * progress to the dialog, the dialog's Cancel to the downloader, and the downloader's end to
 * downloaded(). downloaded() takes the results, disposes of both objects and re-emits the results
 * as finished(). isRunning() holds from start() until downloaded() releases the downloader.
 */
#include "DownloadWithProgress.h"

#include "DownloadProgressDialog.h"

#include <QWidget>

namespace brisklet {

DownloadWithProgress::DownloadWithProgress(QWidget* window, DownloadOptions options,
                                           QObject* parent)
    : QObject(parent), m_window(window), m_options(options) {}

DownloadWithProgress::~DownloadWithProgress() {
    // The dialog's parent is the window, not this object, so it is deleted here unless the window
    // already took it, in which case the QPointer gives null and nothing is deleted.
    delete m_progress.data();
}

void DownloadWithProgress::start(const QString& folder, const std::vector<std::string>& addresses) {
    m_downloader = std::make_unique<PictureDownloader>(m_options);
    m_progress = new DownloadProgressDialog(static_cast<int>(addresses.size()), m_window.data());
    connect(m_downloader.get(), &PictureDownloader::progressed, m_progress,
            &DownloadProgressDialog::showCount);
    connect(m_progress, &QProgressDialog::canceled, m_downloader.get(), &PictureDownloader::cancel);
    connect(m_downloader.get(), &PictureDownloader::finished, this,
            &DownloadWithProgress::downloaded);
    m_progress->open();
    m_downloader->start(folder, planDownloadsInto(folder, addresses));
}

void DownloadWithProgress::downloaded() {
    // The results are copied out first, because the downloader is released before
    // finished(results) is emitted.
    const std::vector<DownloadResult> results = m_downloader->results();
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
    }
    m_downloader.release()->deleteLater(); // its finished() is still on the stack
    emit finished(results);
}

} // namespace brisklet
