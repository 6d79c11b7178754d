/*
 * Downloads the pictures of the pane's page into a folder the user picks. run() asks for the
 * folder, and poll() then checks again on a timer until the page is loaded and has content, or
 * until loadWait runs out. download() passes the addresses to a DownloadWithProgress. Every path
 * ends in end(), which clears the running flag and emits finished(), and run() does nothing while
 * a run is under way.
 */
#include "DownloadImagesCommand.h"

#include "downloads/DownloadReport.h"
#include "pages/DocumentSnapshot.h"
#include "ui/downloads/DownloadWithProgress.h"

#include <QTimer>
#include <QWidget>

namespace brisklet::ui {

DownloadImagesCommand::DownloadImagesCommand(PaneDocument& pane, FolderPicker pickFolder,
                                             MessageService& messages, Caption caption,
                                             QWidget* window, DownloadImagesTiming timing)
    : QObject(window), m_pane(pane), m_pickFolder(std::move(pickFolder)), m_messages(messages),
      m_caption(std::move(caption)), m_window(window), m_timing(timing) {}

DownloadImagesCommand::~DownloadImagesCommand() = default;

void DownloadImagesCommand::run() {
    if (m_running)
        return;
    m_running = true;
    m_folder = m_pickFolder(QStringLiteral("Select Folder"));
    // Cancelling the folder choice ends the run without any message.
    if (m_folder.isEmpty())
        return end();
    // The folder is always passed on ending in a slash.
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
    // The deadline is set once per run, and each retry is measured against it.
    m_giveUpAt = std::chrono::steady_clock::now() + m_timing.loadWait;
    poll();
}

// The page must be complete and have content before its pictures are taken.
void DownloadImagesCommand::poll() {
    if (!m_pane.isLoaded())
        return waitOrGiveUp();
    // The snapshot arrives later through a callback, and the QPointer lets it return quietly if
    // the command was destroyed meanwhile.
    m_pane.readSnapshot([self = QPointer(this)](Result<DocumentSnapshot> document) {
        if (!self)
            return;
        if (!document)
            return self->end(pageNotReadMessage(document.error().description, self->m_caption()));
        // A length of zero or less counts as not ready yet, so polling goes on instead of
        // downloading nothing.
        if (document->allLength <= 0)
            return self->waitOrGiveUp();
        self->download(*document);
    });
}

void DownloadImagesCommand::waitOrGiveUp() {
    // With a loadWait of 5 s and a pollInterval of 250 ms, about 20 polls run before the
    // not-loaded message.
    if (std::chrono::steady_clock::now() >= m_giveUpAt)
        return end(pageNotLoadedMessage(m_caption()));
    QTimer::singleShot(m_timing.pollInterval, this, &DownloadImagesCommand::poll);
}

void DownloadImagesCommand::download(const DocumentSnapshot& document) {
    const std::vector<std::string> addresses = picturesToActOn(m_pane.content(), document);
    // With no pictures, the finished message is shown for an empty result list and no progress
    // dialog opens.
    if (addresses.empty())
        return end(downloadFinishedMessage({}, m_caption()));

    m_download = std::make_unique<DownloadWithProgress>(m_window.data(), m_timing.download);
    connect(m_download.get(), &DownloadWithProgress::finished, this,
            &DownloadImagesCommand::downloaded);
    m_download->start(m_folder, addresses);
}

void DownloadImagesCommand::downloaded(const std::vector<DownloadResult>& results) {
    m_download.release()->deleteLater(); // its finished() is still on the stack
    end(downloadFinishedMessage(results, m_caption()));
}

void DownloadImagesCommand::end(const Message& message) {
    m_messages.show(message);
    end();
}

void DownloadImagesCommand::end() {
    m_running = false;
    emit finished();
}

} // namespace brisklet::ui
