#pragma once

#include <atomic>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>

namespace brisklet::test {

// A real HTTP server on 127.0.0.1 (own thread) with the pictures and faults downloads meet:
//   /pics/NAME?size=N  N bytes (default 4096) of content that depends on NAME
//   /moved/NAME        redirect to /pics/NAME        /loop/NAME   redirects to itself
//   /status/CODE/NAME  answers CODE                  /reset/NAME  closes mid-body
//   /silent/NAME       never answers                 /gate/NAME   a picture once open()ed
class PictureServer {
public:
    PictureServer() {
        m_server.Get(R"(/pics/(.*))", [](const httplib::Request& request, httplib::Response& out) {
            const std::size_t size =
                request.has_param("size") ? std::stoul(request.get_param_value("size")) : 4096;
            out.set_content(pictureBytes(request.matches[1], size), "image/jpeg");
        });
        m_server.Get(R"(/moved/(.*))", [](const httplib::Request& request, auto& out) {
            out.set_redirect("/pics/" + std::string(request.matches[1]));
            out.set_content("a body that is not the picture", "text/plain");
        });
        m_server.Get(R"(/loop/.*)", [](const httplib::Request& request, auto& out) {
            out.set_redirect(request.path);
        });
        m_server.Get(R"(/status/(\d+)/.*)", [](const httplib::Request& request, auto& out) {
            out.status = std::stoi(request.matches[1]);
            out.set_content("error page", "text/html");
        });
        m_server.Get(R"(/reset/.*)", [](const httplib::Request&, httplib::Response& out) {
            out.set_content_provider(1'000'000, "image/jpeg",
                                     [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset > 0)
                                             return false; // drops the connection
                                         const std::string part(4096, 'x');
                                         sink.write(part.data(), part.size());
                                         return true;
                                     });
        });
        m_server.Get(R"(/silent/.*)", [this](const httplib::Request&, httplib::Response&) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping; });
        });
        m_server.Get(R"(/gate/(.*))", [this](const httplib::Request& request, auto& out) {
            {
                std::unique_lock lock(m_mutex);
                ++m_waiting;
                m_changed.wait(lock, [this] { return m_open || m_stopping; });
                --m_waiting;
            }
            out.set_content(pictureBytes(request.matches[1], 4096), "image/jpeg");
        });
        m_server.set_keep_alive_timeout(1); // so that stop() need not wait long for idle clients
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // A stop() before the loop runs would be lost and leave the thread listening.
        while (!m_server.is_running())
            std::this_thread::yield();
    }

    ~PictureServer() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_server.stop();
        m_thread.join();
    }

    PictureServer(const PictureServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // The bytes /pics/NAME?size=N answers with.
    static std::string pictureBytes(const std::string& name, std::size_t size) {
        std::string bytes;
        bytes.reserve(size);
        for (std::size_t i = 0; bytes.size() < size; ++i)
            bytes += name[i % std::max<std::size_t>(name.size(), 1)] + static_cast<char>(i % 7);
        return bytes;
    }

    // Requests held at /gate/ right now.
    int waitingAtGate() {
        std::lock_guard lock(m_mutex);
        return m_waiting;
    }

    void openGate() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    bool m_open = false;
    int m_waiting = 0;
};

} // namespace brisklet::test
