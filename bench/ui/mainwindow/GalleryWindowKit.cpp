/*
 * Builds the fixture the main-window gallery benchmarks run on, and waits on its web pages.
 * GalleryProgram makes a temporary program folder with a new album database, starts the built-in
 * site, and fills AppState with the database and the site's address. openGalleryWindow opens the
 * main window on that state and returns once its start page has loaded. createAlbum and fillAlbum
 * then give the database an album. waitForPage and evaluate run local event loops bounded by
 * timers, so the benchmarks stay step by step; any failure ends the run through failCheck.
 */
#include "GalleryWindowKit.h"

#include "bench/support/BenchResult.h"
#include "platform/UserSettings.h"
#include "platform/webengine/BrowserPane.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <memory>

namespace brisklet::bench {

MessageAnswer NoMessages::show(const Message& message) {
    // Every message is a failure here, so this never answers.
    failCheck("the window said: " + message.text);
}

GalleryProgram::GalleryProgram() {
    const std::filesystem::path database =
        m_folder.filePath(QStringLiteral("DADIRidu.mdb")).toStdString();
    // A failed call and a false result both count as failure.
    if (auto made = albumdb::createAlbumDatabase(database); !made || !*made)
        failCheck("the album database could not be created");
    state.programFolder = m_folder.path().toStdString();
    state.database.emplace(std::move(*albumdb::Database::open(database)));
    const auto port = m_site.start(0);
    if (!port)
        failCheck("the built-in site did not start");
    // The site's address is built from the port that start actually returned.
    state.webSiteUrl = builtInSiteUrl(*port).toStdString();
}

std::unique_ptr<ui::MainWindow> openGalleryWindow(AppState& state, MessageService& messages,
                                                  AlbumChooser& albums) {
    ui::MainWindowServices services;
    services.requestPause = std::chrono::milliseconds(0);
    auto window = std::make_unique<ui::MainWindow>(state, messages, albums,
                                                   ui::MainWindowFeatures{}, std::move(services));
    window->showOpeningPages();
    window->show();
    // Blocks until the start page has loaded, so the first timed click does not overlap it.
    previewPane(*window).waitUntilLoaded();
    return window;
}

webengine::BrowserPane& previewPane(ui::MainWindow& window) {
    auto* pane = window.findChild<webengine::BrowserPane*>(QStringLiteral("previewPane"));
    if (pane == nullptr)
        failCheck("the window has no preview pane");
    return *pane;
}

albumdb::Album createAlbum(const albumdb::Database& db, const std::string& name) {
    const auto created = albumdb::AlbumStore(db).createAlbum(name, albumdb::AlbumKind::Picture);
    // Any outcome other than Stored ends the run.
    if (!created || created->outcome != albumdb::Added::Stored)
        failCheck("the album could not be created");
    return {created->id, name};
}

std::vector<std::string> fillAlbum(const albumdb::Database& db, const albumdb::Album& album,
                                   int entries) {
    const albumdb::AlbumStore store(db);
    std::vector<std::string> addresses;
    // The first failing addEntry's status is returned from the lambda and reported below.
    auto stored = db.immediate([&]() -> Status {
        for (int i = 0; i < entries; ++i) {
            // The entry count is part of each address, for example
            // ".../pictures/1000/picture-0.jpg" for the first entry of an album of 1,000;
            // positions are numbered from 1.
            addresses.push_back("http://127.0.0.1:9/pictures/" + std::to_string(entries) +
                                "/picture-" + std::to_string(i) + ".jpg");
            albumdb::AlbumEntry entry;
            entry.url = addresses.back();
            entry.albumId = album.id;
            if (auto added = store.addEntry(static_cast<std::int16_t>(i + 1), entry); !added)
                return added;
        }
        return success();
    });
    if (!stored)
        failCheck("the album could not be filled: " + stored.error().description);
    return addresses;
}

bool waitForPage(QWebEngineView& view, const QString& path) {
    QEventLoop loop;
    bool loaded = false;
    // Loads of any other path are ignored; only the wanted path, or the 60 s timer, ends the wait.
    auto connection = QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&] {
        if (view.url().path() == path) {
            loaded = true;
            loop.quit();
        }
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    // Disconnected so later loads of the view do not reach this lambda and its finished loop.
    QObject::disconnect(connection);
    return loaded;
}

QVariant evaluate(QWebEnginePage& page, const QString& script) {
    QEventLoop loop;
    // An answer after the bound finds the wait gone and is dropped.
    auto answer = std::make_shared<QVariant>();
    const QPointer<QEventLoop> waiting(&loop);
    page.runJavaScript(script, [answer, waiting](const QVariant& value) {
        *answer = value;
        if (waiting)
            waiting->quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return *answer;
}

// Sorts a copy and takes index size/2, the middle value for an odd count of runs.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace brisklet::bench
