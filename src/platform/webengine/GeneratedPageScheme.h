#pragma once

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QMutex>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

namespace brisklet::webengine {

// Generated pages reach the panes through this scheme, whole, whatever their size (setHtml
// stops at 2 MB). A page's absolute paths resolve on the same scheme, which serves files
// inside the program folder and nothing else, so "<program folder>/Images/x.gif" shows;
// of those only pictures and stylesheets.
class GeneratedPageScheme final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    static constexpr const char* kName = "brisklet";

    // Must run before the application object exists.
    static void registerScheme();

    // The profile's handler, installed on first use.
    static GeneratedPageScheme& on(QWebEngineProfile& profile, const QString& programFolder);

    // The address that serves `html` byte for byte until it is removed.
    QUrl addEntry(QByteArray html);
    void removePage(const QUrl& url);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    GeneratedPageScheme(const QString& programFolder, QObject* parent);
    void replyWithFile(QWebEngineUrlRequestJob* job, const QString& path);

    QDir m_programFolder;
    QMutex m_mutex;
    QHash<QString, QByteArray> m_pages; // by path
    quint64 m_lastPage = 0;
};

} // namespace brisklet::webengine
