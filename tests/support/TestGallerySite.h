#pragma once

#include "platform/UserSettings.h"
#include "site/BuiltInSite.h"

#include <QTemporaryDir>
#include <string>

namespace brisklet::test {

// The built-in gallery site on a free loopback port, with a throwaway settings folder so the
// windows under test never touch the user's settings.
class TestGallerySite {
public:
    // Returns false when the site could not start.
    bool start() {
        if (!m_config.isValid())
            return false;
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        auto port = m_site.start(0);
        if (!port.ok())
            return false;
        m_url = builtInSiteUrl(*port).toStdString();
        return true;
    }

    // The base address, "http://127.0.0.1:PORT/Quillfen".
    const std::string& url() const { return m_url; }
    // The site's root, "http://127.0.0.1:PORT", where test pictures are served.
    std::string root() const { return m_url.substr(0, m_url.rfind('/')); }

private:
    QTemporaryDir m_config;
    site::BuiltInSite m_site;
    std::string m_url;
};

} // namespace brisklet::test
