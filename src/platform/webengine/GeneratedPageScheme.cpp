/*
 * Serves two things on one custom scheme: generated HTML kept in memory under numbered paths, and
 * files from the canonical program folder, where the address's path is taken as an absolute file
 * path. One handler per profile is made on first use and parented to the profile; the page table
 * is guarded by a mutex for adding, removing and lookups.
 */
#include "GeneratedPageScheme.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace brisklet::webengine {
namespace {

const QString kHost = QStringLiteral("app");
const QString kPagePrefix = QStringLiteral("/.generated/");

void reply(QWebEngineUrlRequestJob* job, const QByteArray& contentType, QByteArray body) {
    // The buffer is a child of the job, so it goes with the job.
    auto* buffer = new QBuffer(job);
    buffer->setData(std::move(body));
    buffer->open(QIODevice::ReadOnly);
    job->reply(contentType, buffer);
}

} // namespace

void GeneratedPageScheme::registerScheme() {
    QWebEngineUrlScheme scheme(kName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Not LocalScheme: that would block remote pictures and the form post to the site. Nor
    // LocalAccessAllowed: a script in a generated page must not read file: addresses; the
    // program folder's pictures and stylesheets come through this scheme.
    scheme.setFlags(QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

GeneratedPageScheme& GeneratedPageScheme::on(QWebEngineProfile& profile,
                                             const QString& programFolder) {
    // Later calls return the existing handler and ignore the folder passed.
    if (auto* handler =
            profile.findChild<GeneratedPageScheme*>(QString(), Qt::FindDirectChildrenOnly))
        return *handler;
    auto* handler = new GeneratedPageScheme(programFolder, &profile);
    profile.installUrlSchemeHandler(kName, handler);
    return *handler;
}

GeneratedPageScheme::GeneratedPageScheme(const QString& programFolder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent),
      m_programFolder(QFileInfo(programFolder).canonicalFilePath()) {}

QUrl GeneratedPageScheme::addEntry(QByteArray html) {
    QMutexLocker lock(&m_mutex);
    const QString path = kPagePrefix + QString::number(++m_lastPage);
    m_pages.insert(path, std::move(html));
    QUrl url;
    url.setScheme(kName);
    url.setHost(kHost);
    url.setPath(path);
    return url;
}

void GeneratedPageScheme::removePage(const QUrl& url) {
    QMutexLocker lock(&m_mutex);
    m_pages.remove(url.path());
}

void GeneratedPageScheme::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    // A method other than GET, or another host, is refused before any lookup.
    if (job->requestMethod() != "GET" || url.host() != kHost)
        return job->fail(QWebEngineUrlRequestJob::RequestDenied);
    // Generated pages come first: a path found in the table is answered from memory, any other
    // path is tried as a file.
    const QString path = url.path(QUrl::FullyDecoded);
    {
        QMutexLocker lock(&m_mutex);
        const auto page = m_pages.constFind(path);
        if (page != m_pages.constEnd())
            return reply(job, "text/html;charset=utf-8", *page);
    }
    replyWithFile(job, path);
}

void GeneratedPageScheme::replyWithFile(QWebEngineUrlRequestJob* job, const QString& path) {
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    const QString folder = m_programFolder.path();
    // Canonical paths resolve links, so a link pointing outside is refused; the trailing slash
    // keeps a sibling such as "<folder>2/x.gif" out.
    if (canonical.isEmpty() || !file.isFile() || folder.isEmpty() ||
        !canonical.startsWith(folder + QLatin1Char('/')))
        return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    // Pictures and stylesheets only: never the album database or the program itself.
    const QString type = QMimeDatabase().mimeTypeForFile(canonical).name();
    // The type comes from the file's name and contents as the MIME database judges them.
    if (!type.startsWith(QLatin1String("image/")) && type != QLatin1String("text/css"))
        return job->fail(QWebEngineUrlRequestJob::RequestDenied);
    QFile content(canonical);
    if (!content.open(QIODevice::ReadOnly))
        return job->fail(QWebEngineUrlRequestJob::RequestFailed);
    reply(job, type.toUtf8(), content.readAll());
}

} // namespace brisklet::webengine
