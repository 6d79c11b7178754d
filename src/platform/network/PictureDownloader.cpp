#include "PictureDownloader.h"

#include "RegularFile.h"
#include "downloads/DownloadNames.h"
#include "platform/BoundedFetch.h"

#include <QDir>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace brisklet {
namespace {

// What a local file gives between two turns of the event loop, so that Cancel is heard.
constexpr qint64 kLocalStepBytes = 1024 * 1024;
// How far a clash found at the last moment may push the numbered name.
constexpr int kMaxNameTries = 1000;

// Gives `from` the name `to` unless `to` exists, in one step: 0 or the errno.
int renameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // File systems without the flag: a hard link refuses an existing name just the same.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

std::string refusal(const QUrl& url) {
    if (!url.isValid() || url.isEmpty())
        return "not a valid address";
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("file"))
        return "only http, https and file addresses can be downloaded";
    return {};
}

} // namespace

std::vector<PlannedDownload> planDownloadsInto(const QString& folder,
                                               const std::vector<std::string>& addresses) {
    const QByteArray prefix = QFile::encodeName(folder) + '/';
    return planDownloads(addresses, [&](const std::string& name) {
        return ::access((prefix + QByteArray::fromStdString(name)).constData(), F_OK) == 0;
    });
}

struct PictureDownloader::Transfer {
    std::size_t index = 0;
    std::unique_ptr<BoundedFetch> fetch; // the picture comes from a server...
    QFile source;                        // ...or from a local file
    // The part file: removed unless it was closed to take its name.
    QFile file;
    QString writeError;

    ~Transfer() {
        if (file.isOpen()) {
            file.close();
            file.remove();
        }
    }

    // A new hidden file in the folder, made with the usual permissions for new files (so the
    // saved picture has them too) and never one that was there before.
    bool openPart(const QDir& folder) {
        for (int attempt = 0; attempt < 16; ++attempt) {
            file.setFileName(folder.filePath(
                QStringLiteral(".brisklet-%1.part")
                    .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))));
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return true;
            if (!file.exists())
                return false;
        }
        return false;
    }

    // Puts `bytes` into the file; false when the file refused them.
    bool write(const char* bytes, qint64 size) {
        if (file.write(bytes, size) == size)
            return true;
        writeError = file.errorString();
        return false;
    }

    // Moves what `from` holds, up to atMost bytes, into the file: how much it moved, or -1
    // when the file refused it.
    qint64 drain(QIODevice& from, qint64 atMost) {
        char buffer[64 * 1024];
        qint64 moved = 0;
        while (moved < atMost) {
            const qint64 read = from.read(buffer, std::min<qint64>(sizeof buffer, atMost - moved));
            if (read <= 0)
                break;
            if (!write(buffer, read))
                return -1;
            moved += read;
        }
        return moved;
    }
};

PictureDownloader::PictureDownloader(DownloadOptions options, QObject* parent)
    : QObject(parent), m_options(options) {}

// The transfers go without a word: their fetches stop and their part files are removed.
PictureDownloader::~PictureDownloader() = default;

void PictureDownloader::start(const QString& folder, std::vector<PlannedDownload> plan) {
    m_folder = folder;
    m_plan = std::move(plan);
    m_results.assign(m_plan.size(), {});
    for (std::size_t i = 0; i < m_plan.size(); ++i)
        m_results[i].address = m_plan[i].address;
    m_active.clear();
    m_next = 0;
    m_done = 0;
    m_cancelled = false;
    m_running = true;
    startNext();
    finishIfDone();
}

void PictureDownloader::cancel() {
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    for (; m_next < m_plan.size(); ++m_next)
        settle(m_next, DownloadState::Cancelled, {});
    // Copies of local files stop here; cancelling a fetch finishes it, which takes it out of
    // m_active at once.
    std::vector<QPointer<BoundedFetch>> fetches;
    for (const auto& transfer : m_active) {
        if (transfer->fetch)
            fetches.emplace_back(transfer->fetch.get());
        else
            settle(transfer->index, DownloadState::Cancelled, {});
    }
    std::erase_if(m_active, [](const auto& transfer) { return !transfer->fetch; });
    for (const auto& fetch : fetches)
        if (fetch)
            fetch->cancel();
    finishIfDone();
}

void PictureDownloader::startNext() {
    while (!m_cancelled && m_next < m_plan.size() &&
           m_active.size() < static_cast<std::size_t>(m_options.maxParallel))
        begin(m_next++);
}

void PictureDownloader::begin(std::size_t index) {
    const QUrl url(QString::fromStdString(m_plan[index].address));
    if (const std::string why = refusal(url); !why.empty())
        return settle(index, DownloadState::Failed, why);

    auto transfer = std::make_unique<Transfer>();
    transfer->index = index;
    if (url.isLocalFile()) {
        if (const Status opened = openRegularFile(url.toLocalFile(), transfer->source); !opened)
            return settle(index, DownloadState::Failed, opened.error().description);
    }
    if (!transfer->openPart(QDir(m_folder)))
        return settle(index, DownloadState::Failed,
                      "cannot save into " + m_folder.toStdString() + ": " +
                          transfer->file.errorString().toStdString());

    if (url.isLocalFile())
        QTimer::singleShot(0, this, [this, index] { copyLocal(index); });
    else
        fetch(*transfer, url);
    m_active.push_back(std::move(transfer));
}

void PictureDownloader::fetch(Transfer& transfer, const QUrl& url) {
    // Saved as served.
    const FetchOptions options{.idleTimeout = m_options.idleTimeout,
                               .maxRedirects = m_options.maxRedirects,
                               .asServed = true};
    transfer.fetch = std::make_unique<BoundedFetch>(QNetworkRequest(url), options);
    Transfer* raw = &transfer;
    connect(raw->fetch.get(), &BoundedFetch::received, this, [raw](const QByteArray& piece) {
        if (!raw->write(piece.constData(), piece.size()))
            raw->fetch->cancel();
    });
    connect(raw->fetch.get(), &BoundedFetch::finished, this, [this, raw] { fetchFinished(*raw); });
    raw->fetch->get(BoundedFetch::Body::Streamed);
}

// A cancelled fetch is the user's cancel, or the file that refused what came.
void PictureDownloader::fetchFinished(Transfer& transfer) {
    const std::size_t index = transfer.index;
    const std::optional<FetchFailure>& failure = transfer.fetch->failure();
    if (!transfer.writeError.isEmpty())
        settle(index, DownloadState::Failed, writeFailure(transfer));
    else if (failure && failure->kind == FetchFailure::Kind::Cancelled)
        settle(index, DownloadState::Cancelled, {});
    else if (failure)
        settle(index, DownloadState::Failed, describe(*failure).toStdString());
    else
        save(transfer);
    retire(transfer);
}

void PictureDownloader::copyLocal(std::size_t index) {
    const auto found = std::find_if(m_active.begin(), m_active.end(),
                                    [index](const auto& active) { return active->index == index; });
    if (found == m_active.end())
        return; // cancelled meanwhile
    Transfer& transfer = **found;
    const qint64 moved = transfer.drain(transfer.source, kLocalStepBytes);
    if (moved < 0) {
        settle(index, DownloadState::Failed, writeFailure(transfer));
    } else if (transfer.source.error() != QFileDevice::NoError) {
        settle(index, DownloadState::Failed,
               "cannot read the file: " + transfer.source.errorString().toStdString());
    } else if (moved == kLocalStepBytes) {
        QTimer::singleShot(0, this, [this, index] { copyLocal(index); });
        return;
    } else {
        save(transfer);
    }
    retire(transfer);
}

std::string PictureDownloader::writeFailure(const Transfer& transfer) const {
    return "cannot write into " + m_folder.toStdString() + ": " + transfer.writeError.toStdString();
}

// Gives the complete part file its name, the planned one or the next free numbered one.
void PictureDownloader::save(Transfer& transfer) {
    const std::size_t index = transfer.index;
    if (!transfer.file.flush()) {
        transfer.writeError = transfer.file.errorString();
        settle(index, DownloadState::Failed, writeFailure(transfer));
    } else {
        transfer.file.close();
        const QByteArray from = QFile::encodeName(transfer.file.fileName());
        const QByteArray folder = QFile::encodeName(m_folder);
        const PlannedDownload& planned = m_plan[index];
        int error = EEXIST;
        std::string name;
        for (int number = planned.number;
             error == EEXIST && number < planned.number + kMaxNameTries; ++number) {
            name = downloadFileName(planned.address, number);
            error = renameWithoutReplacing(from, folder + '/' + QByteArray::fromStdString(name));
        }
        if (error == 0) {
            settle(index, DownloadState::Saved, name);
        } else {
            transfer.file.remove();
            settle(index, DownloadState::Failed,
                   "cannot save " + name + ": " + std::strerror(error));
        }
    }
}

void PictureDownloader::retire(Transfer& transfer) {
    std::erase_if(m_active, [&](const auto& active) { return active.get() == &transfer; });
    startNext();
    finishIfDone();
}

void PictureDownloader::settle(std::size_t index, DownloadState state, std::string detail) {
    DownloadResult& result = m_results[index];
    result.state = state;
    (state == DownloadState::Saved ? result.fileName : result.error) = std::move(detail);
    ++m_done;
    emit progressed(m_done, static_cast<int>(m_plan.size()));
}

void PictureDownloader::finishIfDone() {
    if (!m_running || m_done < static_cast<int>(m_plan.size()))
        return;
    m_running = false;
    emit finished();
}

} // namespace brisklet
