// An album of 1,000 entries: from the album chosen ("Select Picture") to its gallery loaded in
// the preview pane, the 1.5 s pause left out. Baseline, in the same run: a bare view posting the
// same form to the same site and loading the answer.
#include "albumdb/AlbumStore.h"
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
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace brisklet;

namespace {

constexpr int kEntries = 1000;
constexpr int kRuns = 15;

class FixedChoice final : public AlbumChooser {
public:
    explicit FixedChoice(albumdb::Album album) : m_album(std::move(album)) {}
    std::optional<albumdb::Album> chooseAlbum(AppState&, MessageService&, QWidget*) override {
        return m_album;
    }

private:
    albumdb::Album m_album;
};

class NoMessages final : public MessageService {
public:
    MessageAnswer show(const Message& message) override {
        std::fprintf(stderr, "message: %s\n", message.text.c_str());
        return MessageAnswer::Ok;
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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
        return 1;
    AppState state;
    state.programFolder = folder.path().toStdString();
    state.database.emplace(std::move(*albumdb::Database::open(database)));
    const albumdb::AlbumStore store(*state.database);
    const auto created = store.createAlbum("Thousand", albumdb::AlbumKind::Picture);
    std::vector<std::string> addresses;
    for (int i = 0; i < kEntries; ++i) {
        addresses.push_back("http://127.0.0.1:9/pictures/picture-" + std::to_string(i) + ".jpg");
        (void)store.saveEntry({"entry " + std::to_string(i), addresses.back(), "", created->id});
    }
    site::BuiltInSite site;
    state.webSiteUrl = builtInSiteUrl(*site.start(0)).toStdString();

    const QString gallery = QStringLiteral("/Quillfen/ImagesPage.php");
    NoMessages messages;
    FixedChoice choice({created->id, "Thousand"});
    ui::MainWindow window(state, messages, choice, {});
    window.setRequestPause(std::chrono::milliseconds(0));
    window.show();
    window.previewPane().waitUntilLoaded();
    auto* option = window.findChild<QRadioButton*>(QStringLiteral("albumOption"));

    QWebEngineView bare;
    bare.resize(window.previewPane().size());
    bare.show();
    QWebEngineHttpRequest post(QUrl(QString::fromStdString(state.webSiteUrl) +
                                    QStringLiteral("/ImagesPage.php?title=Thousand")),
                               QWebEngineHttpRequest::Post);
    post.setHeader("Content-Type", "application/x-www-form-urlencoded");
    QByteArray list;
    for (const auto& address : addresses)
        list += (list.isEmpty() ? "" : ",") + QByteArray::fromStdString(address);
    post.setPostData("websites=" + list.toPercentEncoding());

    std::vector<double> ours, baseline;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        option->click();
        if (!waitFor(window.previewPane(), gallery))
            return 1;
        ours.push_back(clock.nsecsElapsed() / 1e6);

        clock.restart();
        bare.load(post);
        if (!waitFor(bare, gallery))
            return 1;
        baseline.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double a = median(ours), b = median(baseline);
    std::printf("Album of %d entries, \"Select Picture\" to gallery loaded (pause left out), "
                "median of %d runs: %.1f ms (goal: under 1000 ms)\n",
                kEntries, kRuns, a);
    std::printf("Bare view posting the same form to the same site: %.1f ms; ratio %.2fx\n", b,
                a / b);
    return 0;
}
