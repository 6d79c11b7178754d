// Resizing the main window while it shows the gallery of a 1,000-entry album: each step from
// the new size asked until the window's controls are laid out and painted and the page in
// the preview pane has laid its 2,000 pictures out at the pane's new width. Median of the
// steps; baseline, in the same run: the same steps on a bare view showing the same gallery,
// and on a bare view showing one line of text, the least any page of the engine takes.
// Each step is checked (the pane took the room, the page took the pane's width) before the
// figure counts. Goal: within one 16 ms frame.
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
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <vector>

using namespace brisklet;

namespace {

constexpr int kEntries = 1000;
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

// Reading the page's height makes it lay out at its present width first.
int laidOutWidth(QWebEngineView& view) {
    return evaluate(*view.page(), QStringLiteral("document.body.scrollHeight > 0 ? innerWidth : 0"))
        .toInt();
}

// One step: the new size, the widgets laid out and painted, the page laid out at the view's
// width. Returns milliseconds.
double resizeStep(QWidget& window, QWebEngineView& view, QSize size) {
    QElapsedTimer clock;
    clock.start();
    window.resize(size);
    window.repaint();
    for (int polls = 0; laidOutWidth(view) != view.width(); ++polls)
        if (polls > 1000)
            bench::failCheck("the page never took the view's width of " +
                             std::to_string(view.width()));
    return clock.nsecsElapsed() / 1e6;
}

// Growing and shrinking by a few pixels at a time, as dragging a window's corner does.
std::vector<QSize> dragSteps() {
    std::vector<QSize> steps;
    for (int i = 0; i <= 30; ++i)
        steps.emplace_back(700 + 9 * i, 600 + 4 * i);
    for (int i = 30; i >= 0; --i)
        steps.emplace_back(700 + 9 * i, 600 + 4 * i);
    return steps;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

albumdb::Album fillAlbum(const albumdb::Database& db) {
    const albumdb::AlbumStore store(db);
    const auto created = store.createAlbum("Resized", albumdb::AlbumKind::Picture);
    if (!created || created->outcome != albumdb::Added::Stored)
        bench::failCheck("the album could not be created");
    auto stored = db.immediate([&]() -> Status {
        for (int i = 0; i < kEntries; ++i) {
            albumdb::AlbumEntry entry;
            entry.url = "http://127.0.0.1:9/pictures/picture-" + std::to_string(i) + ".jpg";
            entry.albumId = created->id;
            if (auto added = store.addEntry(static_cast<std::int16_t>(i + 1), entry); !added)
                return added;
        }
        return success();
    });
    if (!stored)
        bench::failCheck("the album could not be filled: " + stored.error().description);
    return {created->id, "Resized"};
}

void waitForGallery(QWebEngineView& view) {
    QEventLoop loop;
    QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&] {
        if (view.url().path() == kGalleryPath)
            loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    const int pictures = evaluate(*view.page(), QStringLiteral("document.images.length")).toInt();
    if (view.url().path() != kGalleryPath || pictures != 2 * kEntries)
        bench::failCheck(view.url().toString().toStdString() + ": the gallery shows " +
                         std::to_string(pictures) + " pictures, not " +
                         std::to_string(2 * kEntries));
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
    site::BuiltInSite site;
    const auto port = site.start(0);
    if (!port)
        bench::failCheck("the built-in site did not start");
    state.webSiteUrl = builtInSiteUrl(*port).toStdString();

    NoMessages messages;
    FixedChoice choice;
    choice.album = fillAlbum(*state.database);
    ui::MainWindow window(state, messages, choice, {});
    window.setRequestPause(std::chrono::milliseconds(0));
    window.show();
    window.previewPane().waitUntilLoaded();
    window.findChild<QRadioButton*>(QStringLiteral("albumOption"))->click();
    waitForGallery(window.previewPane());

    QWebEngineView bare;
    bare.show();
    // The same gallery, as the site gave it to the window.
    const QString gallery =
        evaluate(*window.previewPane().page(), QStringLiteral("document.documentElement.outerHTML"))
            .toString();
    bare.setHtml(gallery, window.previewPane().url());
    QEventLoop loaded;
    QObject::connect(&bare, &QWebEngineView::loadFinished, &loaded, &QEventLoop::quit);
    loaded.exec();
    if (evaluate(*bare.page(), QStringLiteral("document.images.length")).toInt() != 2 * kEntries)
        bench::failCheck("the bare view does not show the same gallery");

    // What any view of this engine takes for a step, whatever it shows: one line of text.
    QWebEngineView floor;
    floor.show();
    floor.setHtml(QStringLiteral("<!DOCTYPE html><html><body><p>Resized</p></body></html>"));
    QObject::connect(&floor, &QWebEngineView::loadFinished, &loaded, &QEventLoop::quit);
    loaded.exec();
    if (evaluate(*floor.page(), QStringLiteral("document.body.innerText")).toString() !=
        QStringLiteral("Resized"))
        bench::failCheck("the bare view of one line does not show it");

    std::vector<double> ours, baseline, engineFloor;
    const QSize frame = window.size() - window.previewPane().size();
    for (const QSize& size : dragSteps()) {
        ours.push_back(resizeStep(window, window.previewPane(), size));
        if (window.previewPane().size() != size - frame)
            bench::failCheck("the preview pane did not take the room the window gained");
        baseline.push_back(resizeStep(bare, bare, size - frame));
        engineFloor.push_back(resizeStep(floor, floor, size - frame));
    }
    const double a = median(ours), b = median(baseline);
    bench::printResult({"Main window resize step, gallery of 1,000 entries shown",
                        bench::milliseconds(a),
                        "bare view " + bench::milliseconds(b) +
                            " (one line of text: " + bench::milliseconds(median(engineFloor)) + ")",
                        bench::times(a / b), "< 16 ms (median)", a < 16.0});
    return 0;
}
