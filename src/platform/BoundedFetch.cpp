#include "BoundedFetch.h"

#include <QCoreApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>

namespace brisklet {
namespace {

using namespace std::chrono_literals;

// What a reply holds between two reads, so memory stays flat whatever the answer's size.
constexpr qint64 kReadBufferBytes = 256 * 1024;
// The steps in which the rate window slides.
constexpr int kRateSteps = 5;

// One manager per thread, kept as long as the thread (the main thread's as long as the
// application), so that every fetch of a thread shares its connections.
QNetworkAccessManager& threadNetwork() {
    thread_local QPointer<QNetworkAccessManager> network;
    if (!network) {
        QThread* thread = QThread::currentThread();
        QCoreApplication* application = QCoreApplication::instance();
        network = new QNetworkAccessManager(
            application != nullptr && application->thread() == thread ? application : nullptr);
        QObject::connect(thread, &QThread::finished, network, &QObject::deleteLater);
    }
    return *network;
}

bool isFetchable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("data"));
}

bool isSuccess(int status) {
    return status >= 200 && status < 300;
}

// Redirects go only where it is no less safe: Qt ends one from https down to http with its own
// error, and one to any other scheme (file: among them) as an unknown protocol.
bool isRefusedRedirect(QNetworkReply::NetworkError error, int status) {
    return error == QNetworkReply::InsecureRedirectError ||
           (error == QNetworkReply::ProtocolUnknownError && status >= 300 && status < 400);
}

// Whole seconds from one second on.
QString spanText(std::chrono::milliseconds span) {
    if (span < 1s)
        return QStringLiteral("%1 milliseconds").arg(span.count());
    return QStringLiteral("%1 seconds")
        .arg(std::chrono::duration_cast<std::chrono::seconds>(span).count());
}

} // namespace

QString describe(const FetchFailure& failure) {
    using Kind = FetchFailure::Kind;
    switch (failure.kind) {
    case Kind::HttpStatus:
        return QStringLiteral("the server answered %1 %2")
            .arg(QString::number(failure.status), failure.detail)
            .trimmed();
    case Kind::TooLarge:
        return QStringLiteral("the picture is too large");
    case Kind::IdleTimeout:
        return QStringLiteral("no answer from the server for %1").arg(spanText(failure.span));
    case Kind::DeadlinePassed:
        return QStringLiteral("no answer within %1").arg(spanText(failure.span));
    case Kind::TooSlow:
        return QStringLiteral("the server sends too slowly: less than %1 a second")
            .arg(QLocale::c().formattedDataSize(failure.bytes, 0,
                                                QLocale::DataSizeTraditionalFormat));
    case Kind::RefusedRedirect:
        return QStringLiteral(
                   "the server sent it on to a less safe address, which is not followed: %1")
            .arg(failure.detail);
    case Kind::UnsupportedScheme:
        return QStringLiteral("this kind of address cannot be read");
    case Kind::Truncated:
        return QStringLiteral("the connection closed after %1 of %2 bytes")
            .arg(failure.bytes)
            .arg(failure.expected);
    case Kind::NetworkError:
        return failure.detail;
    case Kind::Cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

QString asSentence(QString clause) {
    if (!clause.isEmpty())
        clause[0] = clause[0].toUpper();
    return clause;
}

BoundedFetch::BoundedFetch(QNetworkRequest request, FetchOptions options, QObject* parent)
    : QObject(parent), m_request(std::move(request)), m_options(options) {
    m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                           QNetworkRequest::NoLessSafeRedirectPolicy);
    m_request.setMaximumRedirectsAllowed(m_options.maxRedirects);
    if (m_options.asServed)
        m_request.setRawHeader("Accept-Encoding", "identity");
    // Never given up before its time.
    for (QTimer* timer : {&m_idle, &m_deadline}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_idle, &QTimer::timeout, this, [this] {
        end(FetchFailure{.kind = FetchFailure::Kind::IdleTimeout, .span = m_options.idleTimeout});
    });
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        end(FetchFailure{.kind = FetchFailure::Kind::DeadlinePassed, .span = m_options.deadline});
    });
    connect(&m_rateStep, &QTimer::timeout, this, &BoundedFetch::judgeRate);
}

BoundedFetch::~BoundedFetch() {
    if (m_reply != nullptr) {
        m_reply->disconnect(this);
        if (!m_reply->isFinished())
            m_reply->abort();
        // Later: this may go while the reply is telling of its data.
        m_reply->deleteLater();
    }
}

void BoundedFetch::get(Body body) {
    m_keepBody = body == Body::Kept;
    start(false);
}

void BoundedFetch::head() {
    start(true);
}

void BoundedFetch::cancel() {
    if (!m_finished)
        end(FetchFailure{.kind = FetchFailure::Kind::Cancelled});
}

int BoundedFetch::status() const {
    return m_reply != nullptr ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()
                              : 0;
}

QVariant BoundedFetch::header(QNetworkRequest::KnownHeaders header) const {
    return m_reply != nullptr ? m_reply->header(header) : QVariant();
}

QByteArray BoundedFetch::rawHeader(const QByteArray& name) const {
    return m_reply != nullptr ? m_reply->rawHeader(name) : QByteArray();
}

void BoundedFetch::start(bool head) {
    if (!isFetchable(m_request.url())) {
        // Told once the caller is back in the event loop, as every other ending.
        QMetaObject::invokeMethod(
            this, [this] { end(FetchFailure{.kind = FetchFailure::Kind::UnsupportedScheme}); },
            Qt::QueuedConnection);
        return;
    }
    m_head = head;
    QNetworkAccessManager& network = threadNetwork();
    m_reply = head ? network.head(m_request) : network.get(m_request);
    m_reply->setReadBufferSize(kReadBufferBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &BoundedFetch::restartIdle);
    connect(m_reply, &QNetworkReply::redirected, this, &BoundedFetch::restartIdle);
    connect(m_reply, &QNetworkReply::readyRead, this, &BoundedFetch::readArrived);
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        const QPointer<BoundedFetch> alive(this);
        readArrived();
        if (alive && !m_finished)
            end(replyFailure());
    });
    restartIdle();
    if (m_options.deadline > 0ms)
        m_deadline.start(m_options.deadline);
}

void BoundedFetch::restartIdle() {
    if (m_options.idleTimeout > 0ms)
        m_idle.start(m_options.idleTimeout);
}

// Takes what has arrived; an error answer ends at once, its page unread, and so does one that
// says it is too large.
void BoundedFetch::readArrived() {
    const int status = this->status();
    if (status != 0 && !isSuccess(status))
        return end(replyFailure());
    const FetchFailure tooLarge{.kind = FetchFailure::Kind::TooLarge};
    if (m_options.maxBytes > 0 &&
        header(QNetworkRequest::ContentLengthHeader).toLongLong() > m_options.maxBytes)
        return end(tooLarge);
    restartIdle();
    if (m_options.lowestRate > 0 && !m_rateStep.isActive() && m_reply->bytesAvailable() > 0) {
        m_receivedAtStep.assign(1, m_received);
        m_rateStep.start(m_options.rateWindow / kRateSteps);
    }
    const QPointer<BoundedFetch> alive(this);
    for (QByteArray piece = m_reply->read(kReadBufferBytes); !piece.isEmpty();
         piece = m_reply->read(kReadBufferBytes)) {
        m_received += piece.size();
        if (m_options.maxBytes > 0 && m_received > m_options.maxBytes)
            return end(tooLarge);
        if (m_keepBody)
            m_body += piece;
        emit received(piece);
        if (!alive || m_finished)
            return;
    }
}

// Once a whole window has passed since the first byte, the bytes of the last window are held
// against the lowest rate.
void BoundedFetch::judgeRate() {
    m_receivedAtStep.push_back(m_received);
    if (m_receivedAtStep.size() <= kRateSteps)
        return;
    if (m_receivedAtStep.size() > kRateSteps + 1)
        m_receivedAtStep.pop_front();
    const qint64 inWindow = m_receivedAtStep.back() - m_receivedAtStep.front();
    if (inWindow * 1000 < m_options.lowestRate * m_options.rateWindow.count())
        end(FetchFailure{.kind = FetchFailure::Kind::TooSlow, .bytes = m_options.lowestRate});
}

std::optional<FetchFailure> BoundedFetch::replyFailure() const {
    using Kind = FetchFailure::Kind;
    const QNetworkReply::NetworkError error = m_reply->error();
    const int status = this->status();
    if (isRefusedRedirect(error, status))
        return FetchFailure{
            .kind = Kind::RefusedRedirect,
            .detail = m_reply->header(QNetworkRequest::LocationHeader).toUrl().toString()};
    if (status != 0 && !isSuccess(status) && error != QNetworkReply::TooManyRedirectsError)
        return FetchFailure{
            .kind = Kind::HttpStatus,
            .status = status,
            .detail = m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()};
    // A connection closed early may end with an error or without one: the length tells.
    const bool closed =
        error == QNetworkReply::NoError || error == QNetworkReply::RemoteHostClosedError;
    if (const qint64 expected = expectedLength(); closed && m_received < expected)
        return FetchFailure{.kind = Kind::Truncated, .bytes = m_received, .expected = expected};
    if (error != QNetworkReply::NoError)
        return FetchFailure{.kind = Kind::NetworkError, .detail = m_reply->errorString()};
    return std::nullopt;
}

// The length the body must have, -1 when nothing says: a HEAD has none, and a compressed
// answer's length is not that of what it unpacks to.
qint64 BoundedFetch::expectedLength() const {
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (m_head || !length.isValid() || !(encoding.isEmpty() || encoding == "identity"))
        return -1;
    return length.toLongLong();
}

void BoundedFetch::end(std::optional<FetchFailure> failure) {
    m_finished = true;
    m_failure = std::move(failure);
    m_idle.stop();
    m_deadline.stop();
    m_rateStep.stop();
    if (m_reply != nullptr) {
        m_reply->disconnect(this);
        if (!m_reply->isFinished())
            m_reply->abort();
    }
    emit finished(); // last: whoever is told may delete this
}

} // namespace brisklet
