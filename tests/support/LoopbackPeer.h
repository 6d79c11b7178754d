/*
 * Runs a tiny HTTP server on loopback in its own thread with three handlers, so browser tests can
 * fetch a picture, post a form and trigger a counted request. The constructor binds any free port,
 * starts listening on a second thread and spins until the server runs. That ordering means the
 * destructor's stop can never arrive before the loop starts. canaryVisits and postedValue are
 * written on the server thread and read by the test.
 */
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <atomic>
#include <httplib.h>
#include <string>
#include <thread>

namespace brisklet::test {

// A 4 by 3 magenta PNG produced in memory.
inline QByteArray pngPicture() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A loopback peer: a picture, a form target that records what it received, and a canary that
// counts visits.
class LoopbackPeer {
public:
    LoopbackPeer() {
        const std::string picture = pngPicture().toStdString();
        m_server.Get("/pixel.png", [picture](const httplib::Request&, httplib::Response& res) {
            res.set_content(picture, "image/png");
        });
        m_server.Get("/canary", [this](const httplib::Request&, httplib::Response& res) {
            ++canaryVisits;
            // The header lets a page from another origin read the answer to a cross-origin
            // request.
            res.set_header("Access-Control-Allow-Origin", "*");
            res.set_content("", "text/plain");
        });
        m_server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            // get_param_value gives an empty string when "field" was not sent.
            postedValue = req.get_param_value("field");
            res.set_content("<html><body id=answer>posted</body></html>", "text/html");
        });
        port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waiting here keeps a quick destruction from calling stop before listen starts.
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    // stop ends the listen loop and join then waits for the thread.
    ~LoopbackPeer() {
        m_server.stop();
        m_thread.join();
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path));
    }

    int port = 0;
    std::atomic<int> canaryVisits{0};
    std::string postedValue;

private:
    httplib::Server m_server;
    std::thread m_thread;
};

} // namespace brisklet::test
