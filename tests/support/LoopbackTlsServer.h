#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>
#include <stdexcept>

namespace brisklet::test {

// An HTTPS server on 127.0.0.1, served by the event loop of the thread that makes it, with a
// certificate of its own made for it by the openssl program. Nobody trusts the certificate
// until told to (TrustedCertificate).
class LoopbackTlsServer {
public:
    // The whole HTTP answer to a GET of `target` (path and query as requested).
    using Answer = std::function<QByteArray(const QByteArray& target)>;

    explicit LoopbackTlsServer(Answer answer) : m_answer(std::move(answer)) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        makeCertificate(configuration);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(configuration);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server,
                         [this] { acceptAll(); });
        if (!m_server.listen(QHostAddress::LocalHost))
            throw std::runtime_error("the TLS server cannot listen");
    }

    QUrl url(const QString& pathAndQuery) const {
        return QUrl(
            QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(pathAndQuery));
    }
    const QSslCertificate& certificate() const { return m_certificate; }

private:
    void makeCertificate(QSslConfiguration& configuration) {
        QTemporaryDir folder;
        const QString key = folder.filePath(QStringLiteral("key.pem"));
        const QString certificate = folder.filePath(QStringLiteral("certificate.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                       "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            throw std::runtime_error("openssl could not make a certificate: " +
                                     openssl.readAllStandardError().toStdString());
        QFile keyFile(key);
        QFile certificateFile(certificate);
        if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly))
            throw std::runtime_error("the certificate made by openssl cannot be read");
        m_certificate = QSslCertificate(certificateFile.readAll());
        configuration.setLocalCertificate(m_certificate);
        configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
    }

    void acceptAll() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            auto head = std::make_shared<QByteArray>();
            QObject::connect(socket, &QIODevice::readyRead, socket,
                             [this, socket, head] { answerWhenComplete(*socket, *head); });
            answerWhenComplete(*socket, *head);
        }
    }

    // One request per connection: answered once its head is in, then closed.
    void answerWhenComplete(QTcpSocket& socket, QByteArray& head) {
        if (head.contains("\r\n\r\n"))
            return; // answered already
        head += socket.readAll();
        if (!head.contains("\r\n\r\n"))
            return;
        const QByteArray target = head.left(head.indexOf("\r\n")).split(' ').value(1);
        socket.write(m_answer(target));
        socket.disconnectFromHost();
    }

    Answer m_answer;
    QSslServer m_server;
    QSslCertificate m_certificate;
};

// While one lives, connections made with the default TLS settings trust `certificate` as well
// as the system's authorities.
class TrustedCertificate {
public:
    explicit TrustedCertificate(const QSslCertificate& certificate)
        : m_before(QSslConfiguration::defaultConfiguration()) {
        QSslConfiguration trusting = m_before;
        trusting.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedCertificate() { QSslConfiguration::setDefaultConfiguration(m_before); }
    TrustedCertificate(const TrustedCertificate&) = delete;

private:
    QSslConfiguration m_before;
};

} // namespace brisklet::test
