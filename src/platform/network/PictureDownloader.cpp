#include "PictureDownloader.h"

#include "RegularFile.h"
#include "downloads/DownloadNames.h"

#include <QDir>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace brisklet {
namespace {

// Bounds what a reply holds between two reads, so memory stays flat whatever the picture size.
constexpr qint64 kReplyBufferBytes = 256 * 1024;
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

std::string spanText(std::chrono::milliseconds span) {
    if (span.count() % 1000 == 0)
        return std::to_string(span.count() / 1000) + " seconds";
    return std::to_string(span.count()) + " milliseconds";
}

// Redirects are followed only to addresses at least as safe: Qt ends one to plain http with
// its own error, and one to any other scheme (file: among them) as an unknown protocol.
bool isRefusedRedirect(QNetworkReply::NetworkError error, int status) {
    return error == QNetworkReply::InsecureRedirectError ||
           (error == QNetworkReply::ProtocolUnknownError && status >= 300 && status < 400);
}

// Our own aborts are cancels; any other cancel is the idle timeout.
std::string describeFailure(QNetworkReply& reply, const DownloadOptions& options) {
    const QNetworkReply::NetworkError error = reply.error();
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (error == QNetworkReply::OperationCanceledError)
        return "no answer from the server for " + spanText(options.idleTimeout);
    if (isRefusedRedirect(error, status.toInt()))
        return "the server sent it on to a less safe address, which is not followed: " +
               reply.header(QNetworkRequest::LocationHeader).toUrl().toString().toStdString();
    if (error != QNetworkReply::TooManyRedirectsError && status.isValid() &&
        (status.toInt() < 200 || status.toInt() >= 300))
        return "the server answered " + std::to_string(status.toInt()) + " " +
               reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
    return reply.errorString().toStdString();
}

// A connection closed early can still end without an error: the length tells.
std::string truncation(const QNetworkReply& reply, qint64 received) {
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid() || length.toLongLong() == received)
        return {};
    return "the connection closed after " + std::to_string(received) + " of " +
           std::to_string(length.toLongLong()) + " bytes";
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
    QNetworkReply* reply = nullptr; // the picture comes from a server...
    QFile source;                   // ...or from a local file
    QFile file;                     // the part file: removed unless it was closed to take its name
    QString writeError;

    ~Transfer() {
        if (reply != nullptr) {
            reply->disconnect();
            reply->deleteLater();
        }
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

    // Moves what `from` holds, up to atMost bytes, into the file: how much it moved, or -1
    // when the file refused it.
    qint64 drain(QIODevice& from, qint64 atMost = std::numeric_limits<qint64>::max()) {
        char buffer[64 * 1024];
        qint64 moved = 0;
        while (moved < atMost) {
            const qint64 read = from.read(buffer, std::min<qint64>(sizeof buffer, atMost - moved));
            if (read <= 0)
                break;
            if (file.write(buffer, read) != read) {
                writeError = file.errorString();
                return -1;
            }
            moved += read;
        }
        return moved;
    }
};

PictureDownloader::PictureDownloader(DownloadOptions options, QObject* parent)
    : QObject(parent), m_options(options) {
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

PictureDownloader::~PictureDownloader() {
    m_cancelled = true;
    for (const auto& transfer : m_active)
        if (transfer->reply != nullptr)
            transfer->reply->disconnect(this);
    for (const auto& transfer : m_active)
        if (transfer->reply != nullptr)
            transfer->reply->abort();
    m_active.clear();
}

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
    // Copies of local files stop here; aborting finishes a reply, which may take it out of
    // m_active at once.
    std::vector<QPointer<QNetworkReply>> replies;
    for (const auto& transfer : m_active) {
        if (transfer->reply != nullptr)
            replies.emplace_back(transfer->reply);
        else
            settle(transfer->index, DownloadState::Cancelled, {});
    }
    std::erase_if(m_active, [](const auto& transfer) { return transfer->reply == nullptr; });
    for (const auto& reply : replies)
        if (reply)
            reply->abort();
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
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(m_options.idleTimeout.count()));
    request.setMaximumRedirectsAllowed(m_options.maxRedirects);
    // Saved as served, and the received length can be held against Content-Length.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = m_network.get(request);
    reply->setReadBufferSize(kReplyBufferBytes);
    transfer.reply = reply;

    Transfer* raw = &transfer;
    connect(reply, &QNetworkReply::readyRead, this, [raw] {
        if (raw->drain(*raw->reply) < 0)
            raw->reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, raw] { replyFinished(*raw); });
}

void PictureDownloader::replyFinished(Transfer& transfer) {
    const std::size_t index = transfer.index;
    QNetworkReply& reply = *transfer.reply;
    if (reply.error() == QNetworkReply::NoError)
        transfer.drain(reply);

    if (!transfer.writeError.isEmpty()) {
        settle(index, DownloadState::Failed, writeFailure(transfer));
    } else if (reply.error() == QNetworkReply::OperationCanceledError && m_cancelled) {
        settle(index, DownloadState::Cancelled, {});
    } else if (reply.error() != QNetworkReply::NoError) {
        settle(index, DownloadState::Failed, describeFailure(reply, m_options));
    } else if (const std::string cut = truncation(reply, transfer.file.pos()); !cut.empty()) {
        settle(index, DownloadState::Failed, cut);
    } else {
        save(transfer);
    }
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
