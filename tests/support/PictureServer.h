#pragma once

#include <atomic>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brisklet::test {

// A real HTTP server on 127.0.0.1 (own thread) with the pictures and faults downloads meet:
//   /pics/NAME?size=N  N bytes (default 4096) of content that depends on NAME
//   /moved/NAME        redirect to /pics/NAME        /loop/NAME   redirects to itself
//   /status/CODE/NAME  answers CODE                  /reset/NAME  closes mid-body
//   /silent/NAME       never answers                 /gate/NAME   a picture once let through
//   /redirect?to=URL   redirect to URL
class PictureServer {
public:
    // Listens on `ports` ports at once, all serving the same and sharing one gate.
    explicit PictureServer(int ports = 1) : m_servers(ports) {
        for (auto& server : m_servers)
            serve(server);
        for (auto& server : m_servers) {
            m_ports.push_back(server.bind_to_any_port("127.0.0.1"));
            m_threads.emplace_back([&server] { server.listen_after_bind(); });
            // A stop() before the loop runs would be lost and leave the thread listening.
            while (!server.is_running())
                std::this_thread::yield();
        }
    }

    ~PictureServer() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        for (auto& server : m_servers)
            server.stop();
        for (auto& thread : m_threads)
            thread.join();
    }

    PictureServer(const PictureServer&) = delete;

    std::string url(const std::string& path, std::size_t port = 0) const {
        return "http://127.0.0.1:" + std::to_string(m_ports.at(port)) + path;
    }

    // The bytes /pics/NAME?size=N answers with.
    static std::string pictureBytes(const std::string& name, std::size_t size) {
        std::string bytes;
        bytes.reserve(size);
        for (std::size_t i = 0; bytes.size() < size; ++i)
            bytes += name[i % std::max<std::size_t>(name.size(), 1)] + static_cast<char>(i % 7);
        return bytes;
    }

    // Requests held at /gate/ right now, and the most ever held at once.
    int waitingAtGate() {
        std::lock_guard lock(m_mutex);
        return m_waiting;
    }
    int mostAtGate() {
        std::lock_guard lock(m_mutex);
        return m_mostWaiting;
    }

    void openGate() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }

    // Lets one request held at the gate through.
    void letOneThrough() {
        {
            std::lock_guard lock(m_mutex);
            ++m_passes;
        }
        m_changed.notify_all();
    }

private:
    void serve(httplib::Server& server) {
        server.Get(R"(/pics/(.*))", [](const httplib::Request& request, httplib::Response& out) {
            const std::size_t size =
                request.has_param("size") ? std::stoul(request.get_param_value("size")) : 4096;
            out.set_content(pictureBytes(request.matches[1], size), "image/jpeg");
        });
        server.Get(R"(/moved/(.*))", [](const httplib::Request& request, auto& out) {
            out.set_redirect("/pics/" + std::string(request.matches[1]));
            out.set_content("a body that is not the picture", "text/plain");
        });
        server.Get(R"(/loop/.*)", [](const httplib::Request& request, auto& out) {
            out.set_redirect(request.path);
        });
        server.Get("/redirect", [](const httplib::Request& request, auto& out) {
            out.set_redirect(request.get_param_value("to"));
        });
        server.Get(R"(/status/(\d+)/.*)", [](const httplib::Request& request, auto& out) {
            out.status = std::stoi(request.matches[1]);
            out.set_content("error page", "text/html");
        });
        server.Get(R"(/reset/.*)", [](const httplib::Request&, httplib::Response& out) {
            out.set_content_provider(1'000'000, "image/jpeg",
                                     [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset > 0)
                                             return false; // drops the connection
                                         const std::string part(4096, 'x');
                                         sink.write(part.data(), part.size());
                                         return true;
                                     });
        });
        server.Get(R"(/silent/.*)", [this](const httplib::Request&, httplib::Response&) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping; });
        });
        server.Get(R"(/gate/(.*))", [this](const httplib::Request& request, auto& out) {
            {
                std::unique_lock lock(m_mutex);
                m_mostWaiting = std::max(m_mostWaiting, ++m_waiting);
                m_changed.wait(lock, [this] { return m_open || m_passes > 0 || m_stopping; });
                if (!m_open && m_passes > 0)
                    --m_passes;
                --m_waiting;
            }
            out.set_content(pictureBytes(request.matches[1], 4096), "image/jpeg");
        });
        server.set_keep_alive_timeout(1); // so that stop() need not wait long for idle clients
    }

    std::vector<httplib::Server> m_servers;
    std::vector<int> m_ports;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    bool m_open = false;
    int m_waiting = 0;
    int m_mostWaiting = 0;
    int m_passes = 0;
};

} // namespace brisklet::test
