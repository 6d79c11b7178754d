#pragma once

#include "downloads/DownloadPlan.h"
#include "downloads/DownloadReport.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <vector>

namespace brisklet {

struct DownloadOptions {
    int maxParallel = 6;
    // Given up when no data arrives for this long.
    std::chrono::milliseconds idleTimeout{30000};
    int maxRedirects = 10;
};

// Fetches pictures (http, https and file addresses; only regular files of the latter) into a
// folder, several at once. Each
// picture streams into a hidden temporary file in that folder and takes its name only when
// complete, so a failure or a cancel leaves no partial file, and an existing file is never
// replaced: a name found taken moves on to the next numbered name.
class PictureDownloader final : public QObject {
    Q_OBJECT
public:
    explicit PictureDownloader(DownloadOptions options = {}, QObject* parent = nullptr);
    ~PictureDownloader() override;

    // Starts fetching; finished() follows, also for an empty plan.
    void start(const QString& folder, std::vector<PlannedDownload> plan);
    // Stops what is running; what has not been saved counts as cancelled.
    void cancel();

    bool isRunning() const { return m_running; }
    // One result per planned picture, in plan order; complete once finished() was emitted.
    const std::vector<DownloadResult>& results() const { return m_results; }

signals:
    void progressed(int done, int total);
    void finished();

private:
    struct Transfer;

    void startNext();
    void begin(std::size_t index);
    void fetch(Transfer& transfer, const QUrl& url);
    void fetchFinished(Transfer& transfer);
    void copyLocal(std::size_t index);
    std::string writeFailure(const Transfer& transfer) const;
    void save(Transfer& transfer);
    void retire(Transfer& transfer);
    void settle(std::size_t index, DownloadState state, std::string detail);
    void finishIfDone();

    DownloadOptions m_options;
    QString m_folder;
    std::vector<PlannedDownload> m_plan;
    std::vector<DownloadResult> m_results;
    std::vector<std::unique_ptr<Transfer>> m_active;
    std::size_t m_next = 0;
    int m_done = 0;
    bool m_running = false;
    bool m_cancelled = false;
};

// planDownloads() against what the folder holds now.
std::vector<PlannedDownload> planDownloadsInto(const QString& folder,
                                               const std::vector<std::string>& addresses);

} // namespace brisklet
