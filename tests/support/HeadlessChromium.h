#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace brisklet::test {

// A headless Chromium with remote debugging on a free loopback port and a fresh profile, for
// the tests and benchmarks of the browser pages. Killed, with its profile, on destruction.
class HeadlessChromium {
public:
    HeadlessChromium();
    ~HeadlessChromium();
    HeadlessChromium(const HeadlessChromium&) = delete;

    std::string endpoint() const; // http://127.0.0.1:PORT

    // Opens a new page on `url` and answers its target id.
    std::string openPage(const std::string& url);
    void closePage(const std::string& id);

private:
    // Kills the browser and removes its profile; safe to call twice.
    void stop();

    pid_t m_pid = -1;
    int m_port = 0;
    std::filesystem::path m_profile;
};

} // namespace brisklet::test
