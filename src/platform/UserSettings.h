#pragma once

#include <QRect>
#include <QSettings>
#include <QString>

namespace brisklet {

// The per-user settings, in the desktop's conventional place (~/.config/Quillfen.conf).
// Every key is declared here and nowhere else; XDG_CONFIG_HOME moves the file for tests.
class UserSettings {
public:
    UserSettings();

    // The file that holds them.
    QString fileName() const { return m_settings.fileName(); }

    QString webSiteUrl() const;
    // Written only when it changes, so a start that finds it in place touches no file.
    void setWebSiteUrl(const QString& url);

    // Port of the built-in gallery site on 127.0.0.1.
    quint16 sitePort() const;
    void setSitePort(quint16 port);

    static constexpr quint16 kDefaultSitePort = 48152;

    // Where the user's browser answers remote debugging: its open pages and their documents.
    QString remoteDebuggingEndpoint() const;
    void setRemoteDebuggingEndpoint(const QString& endpoint);

    static constexpr const char* kDefaultRemoteDebuggingEndpoint = "http://127.0.0.1:9222";

    // The main window's last place and size when neither maximised nor full screen, and
    // whether it was maximised; an empty rectangle until it has closed once.
    QRect mainWindowGeometry() const;
    bool mainWindowMaximized() const;
    void setMainWindowPlacement(const QRect& geometry, bool maximized);

    // Seconds each picture of a slide show stays, as the user chose it last; 0 until then.
    int slideShowInterval() const;
    void setSlideShowInterval(int seconds);

    // The folder the picker saved pictures into last; empty until then.
    QString pickedPicturesFolder() const;
    void setPickedPicturesFolder(const QString& folder);

private:
    QSettings m_settings;
};

// "http://127.0.0.1:PORT/Quillfen": the built-in site's base address for a port.
QString builtInSiteUrl(quint16 port);

} // namespace brisklet
