// Albums of 1,000 and 10,000 entries: from the album chosen ("Select Picture") to its gallery
// loaded in the preview pane with every picture element present, the 1.5 s pause left out.
// Baseline, in the same run: a bare view posting the same form to the same site and loading
// the answer. Each gallery is checked (HTTP 200, two pictures per entry in album order) before
// its figure counts.
#include "albumdb/AlbumStore.h"
#include "bench/support/BenchResult.h"
#include "common/Messages.h"
#include "platform/UserSettings.h"
#include "platform/webengine/BrowserPane.h"
#include "platform/webengine/GeneratedPageScheme.h"
#include "site/BuiltInSite.h"
#include "startup/AppState.h"
#include "ui/mainwindow/AlbumChooser.h"
#include "ui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace brisklet;

namespace {

constexpr int kRuns = 9;
const QString kGalleryPath = QStringLiteral("/Quillfen/ImagesPage.php");

class FixedChoice final : public AlbumChooser {
public:
    std::optional<albumdb::Album> chooseAlbum(AppState&, MessageService&, QWidget*) override {
        return album;
    }
    albumdb::Album album;
};

class NoMessages final : public MessageService {
public:
    MessageAnswer show(const Message& message) override {
        bench::failCheck("the window said: " + message.text);
    }
};

bool waitFor(QWebEngineView& view, const QString& path) {
    QEventLoop loop;
    bool loaded = false;
    auto connection = QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&] {
        if (view.url().path() == path) {
            loaded = true;
            loop.quit();
        }
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return loaded;
}

QVariant evaluate(QWebEnginePage& page, const QString& script) {
    QEventLoop loop;
    QVariant answer;
    page.runJavaScript(script, [&](const QVariant& value) {
        answer = value;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return answer;
}

// The gallery shows each address twice (thumbnail, full view), in album order, and nothing else.
void checkGallery(QWebEngineView& view, const std::vector<std::string>& addresses,
                  const char* who) {
    const QJsonArray sources =
        QJsonDocument::fromJson(
            evaluate(*view.page(), QStringLiteral("JSON.stringify([...document.images]"
                                                  ".map(i => i.getAttribute('src')))"))
                .toString()
                .toUtf8())
            .array();
    if (sources.size() != static_cast<qsizetype>(2 * addresses.size()))
        bench::failCheck(std::string(who) + ": the gallery holds " +
                         std::to_string(sources.size()) + " pictures, not two for each of " +
                         std::to_string(addresses.size()) + " entries");
    for (std::size_t i = 0; i < addresses.size(); ++i)
        for (std::size_t copy : {2 * i, 2 * i + 1})
            if (sources[static_cast<qsizetype>(copy)].toString().toStdString() != addresses[i])
                bench::failCheck(std::string(who) + ": picture " + std::to_string(copy) +
                                 " is not entry " + std::to_string(i) + " of the album");
}

QByteArray galleryForm(const std::vector<std::string>& addresses) {
    QByteArray list;
    for (const auto& address : addresses)
        list += (list.isEmpty() ? "" : ",") + QByteArray::fromStdString(address);
    return "websites=" + list.toPercentEncoding();
}

// The site itself must answer the form with 200: an error page loads too.
void checkSiteAnswers(const QUrl& gallery, const QByteArray& form) {
    QNetworkAccessManager network;
    QNetworkRequest request(gallery);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply* reply = network.post(request, form);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        bench::failCheck("the site answered the gallery form of " + std::to_string(form.size()) +
                         " bytes with HTTP " + std::to_string(status));
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<std::string> fillAlbum(const albumdb::Database& db, const albumdb::Album& album,
                                   int entries) {
    const albumdb::AlbumStore store(db);
    std::vector<std::string> addresses;
    auto stored = db.immediate([&]() -> Status {
        for (int i = 0; i < entries; ++i) {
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
        bench::failCheck("the album could not be filled: " + stored.error().description);
    return addresses;
}

void measure(ui::MainWindow& window, FixedChoice& choice, QWebEngineView& bare,
             const std::string& webSiteUrl, const albumdb::Album& album,
             const std::vector<std::string>& addresses) {
    const QUrl gallery(QString::fromStdString(webSiteUrl) +
                       QStringLiteral("/ImagesPage.php?title=") +
                       QString::fromStdString(album.name));
    const QByteArray form = galleryForm(addresses);
    checkSiteAnswers(gallery, form);
    QWebEngineHttpRequest post(gallery, QWebEngineHttpRequest::Post);
    post.setHeader("Content-Type", "application/x-www-form-urlencoded");
    post.setPostData(form);

    choice.album = album;
    auto* option = window.findChild<QRadioButton*>(QStringLiteral("albumOption"));
    std::vector<double> ours, baseline;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        option->click();
        if (!waitFor(window.previewPane(), kGalleryPath))
            bench::failCheck("the window's gallery did not load");
        ours.push_back(clock.nsecsElapsed() / 1e6);
        checkGallery(window.previewPane(), addresses, "window");

        clock.restart();
        bare.load(post);
        if (!waitFor(bare, kGalleryPath))
            bench::failCheck("the bare view's gallery did not load");
        baseline.push_back(clock.nsecsElapsed() / 1e6);
        checkGallery(bare, addresses, "bare view");
    }
    const double a = median(ours), b = median(baseline);
    const bool underASecond = a < 1000;
    const bool nearBare = a / b <= 1.5;
    // The goal of 1.5 times a bare view holds from 10,000 entries on; smaller albums answer
    // only to the second.
    const bool large = addresses.size() >= 10000;
    bench::printResult({"Album gallery of " + std::to_string(addresses.size()) +
                            " entries, \"Select Picture\" to loaded",
                        bench::milliseconds(a), "bare view " + bench::milliseconds(b),
                        bench::times(a / b), large ? "< 1000 ms, <= 1.5x" : "< 1000 ms",
                        underASecond && (!large || nearBare)});
}

} // namespace

int main(int argc, char** argv) {
    webengine::GeneratedPageScheme::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);

    QTemporaryDir folder;
    const std::filesystem::path database =
        folder.filePath(QStringLiteral("DADIRidu.mdb")).toStdString();
    if (auto made = albumdb::createAlbumDatabase(database); !made || !*made)
        bench::failCheck("the album database could not be created");
    AppState state;
    state.programFolder = folder.path().toStdString();
    state.database.emplace(std::move(*albumdb::Database::open(database)));
    const albumdb::AlbumStore store(*state.database);

    site::BuiltInSite site;
    const auto port = site.start(0);
    if (!port)
        bench::failCheck("the built-in site did not start");
    state.webSiteUrl = builtInSiteUrl(*port).toStdString();

    NoMessages messages;
    FixedChoice choice;
    ui::MainWindow window(state, messages, choice, {});
    window.setRequestPause(std::chrono::milliseconds(0));
    window.show();
    window.previewPane().waitUntilLoaded();
    QWebEngineView bare;
    bare.resize(window.previewPane().size());
    bare.show();

    for (const int entries : {1000, 10000}) {
        const std::string name = "Album of " + std::to_string(entries);
        const auto created = store.createAlbum(name, albumdb::AlbumKind::Picture);
        if (!created || created->outcome != albumdb::Added::Stored)
            bench::failCheck("the album could not be created");
        const albumdb::Album album{created->id, name};
        measure(window, choice, bare, state.webSiteUrl, album,
                fillAlbum(*state.database, album, entries));
    }
    return 0;
}
