#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <deque>
#include <optional>

class QNetworkReply;

namespace brisklet {

// The bounds of one fetch, as its caller sets them; a zero leaves that bound out.
struct FetchOptions {
    // An answer larger than this ends as too large, the rest unread.
    qint64 maxBytes = 0;
    // Ended when no byte comes for this long.
    std::chrono::milliseconds idleTimeout{0};
    // Ended when the whole answer has not come by then.
    std::chrono::milliseconds deadline{0};
    // Bytes per second: ended when fewer came over the last rateWindow. Judged once the answer
    // has been coming for a whole window, so a slow start is forgiven and a trickle is not.
    qint64 lowestRate = 0;
    std::chrono::milliseconds rateWindow{10000};
    // Redirects followed, each only to http or https and never from https down to http.
    int maxRedirects = 50;
    // The bytes as the server holds them (Accept-Encoding: identity), never compressed for the
    // way, so their length can be held against Content-Length.
    bool asServed = false;
};

// Why a fetch ended without its answer, with what its sentence tells.
struct FetchFailure {
    enum class Kind {
        HttpStatus,        // status, detail: the reason phrase
        TooLarge,          // larger than maxBytes
        IdleTimeout,       // span: the idle timeout
        DeadlinePassed,    // span: the deadline
        TooSlow,           // bytes: the lowest rate
        RefusedRedirect,   // detail: where the redirect led
        UnsupportedScheme, // not an http, https or data address
        Truncated,         // bytes received of the expected Content-Length
        NetworkError,      // detail: what Qt says
        Cancelled,
    };
    Kind kind = Kind::Cancelled;
    int status = 0;
    QString detail;
    std::chrono::milliseconds span{0};
    qint64 bytes = 0;
    qint64 expected = 0;
};

// The failure as users read it, as a clause: "the server answered 404 Not Found".
QString describe(const FetchFailure& failure);
// The clause as a sentence of its own, its first letter capitalised.
QString asSentence(QString clause);

// One GET or HEAD of an http, https or data address, within its caller's bounds, over the
// network access manager this thread shares among all its fetches (so that fetches of one host
// share connections). finished() comes once, for a failure too; an address of another scheme
// fails without a request. Destroyed while running, it stops without a signal.
class BoundedFetch final : public QObject {
    Q_OBJECT
public:
    // Whether the whole answer is kept for body() or only handed on by received().
    enum class Body { Kept, Streamed };

    // The request as the caller wants it (a Range, say); the bounds are added to it.
    BoundedFetch(QNetworkRequest request, FetchOptions options, QObject* parent = nullptr);
    ~BoundedFetch() override;

    // Start it; finished() never comes before the caller is back in the event loop.
    void get(Body body = Body::Kept);
    void head();
    // Ends the fetch as cancelled; finished() comes before this returns.
    void cancel();

    // Whether finished() has come.
    bool isFinished() const { return m_finished; }
    // Why it ended without its answer; empty once the answer came whole.
    const std::optional<FetchFailure>& failure() const { return m_failure; }
    // The whole answer, when kept.
    const QByteArray& body() const { return m_body; }
    // The answer's HTTP status (0 for a data address, or before it is known) and headers.
    int status() const;
    QVariant header(QNetworkRequest::KnownHeaders header) const;
    QByteArray rawHeader(const QByteArray& name) const;

signals:
    // Each piece of the answer as it arrives.
    void received(const QByteArray& piece);
    // The fetch has ended, with its answer or a failure.
    void finished();

private:
    void start(bool head);
    void restartIdle();
    void readArrived();
    void judgeRate();
    std::optional<FetchFailure> replyFailure() const;
    qint64 expectedLength() const;
    void end(std::optional<FetchFailure> failure);

    QNetworkRequest m_request;
    FetchOptions m_options;
    QNetworkReply* m_reply = nullptr; // none for an address that is not fetched
    bool m_head = false;
    bool m_keepBody = true;
    bool m_finished = false;
    QByteArray m_body;
    qint64 m_received = 0; // bytes of the answer so far, kept or not
    std::optional<FetchFailure> m_failure;
    QTimer m_idle;
    QTimer m_deadline;
    QTimer m_rateStep;                   // a step of the rate window
    std::deque<qint64> m_receivedAtStep; // bytes received at each step of the rate window
};

} // namespace brisklet
