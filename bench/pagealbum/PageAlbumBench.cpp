// From the pick of a page of 5,000 pictures open in headless Chromium to its album page text,
// and to that album shown in the main window's preview pane, against the bare reading of the
// same document over the debugging endpoint.
#include "bench/support/BenchResult.h"
#include "pagealbum/AlbumPage.h"
#include "pagealbum/ImagePreview.h"
#include "pages/BrowserPageLookup.h"
#include "pages/PageName.h"
#include "platform/BoundedWait.h"
#include "platform/RemoteBrowserPages.h"
#include "platform/UserSettings.h"
#include "platform/webengine/BrowserPane.h"
#include "platform/webengine/GeneratedPageScheme.h"
#include "startup/AppState.h"
#include "support/HeadlessChromium.h"
#include "support/LoopbackSite.h"
#include "ui/mainwindow/AlbumChooser.h"
#include "ui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QWebEngineSettings>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>

using namespace brisklet;

namespace {

constexpr int kPictures = 5000;

// Mean figures of the runs, for the closing table.
std::map<std::string, double> meanMs;

// Messages would mean a failed run; they end it loudly.
class FailingMessages final : public MessageService {
public:
    MessageAnswer show(const Message& message) override {
        bench::failCheck("the program said: " + message.text);
    }
};

// The album text timed must hold a thumbnail for every picture of the page.
void checkAlbumText(const std::optional<std::string>& page) {
    if (!page)
        bench::failCheck("no album page was built");
    std::size_t thumbnails = 0;
    for (std::size_t at = page->find("<IMG "); at != std::string::npos;
         at = page->find("<IMG ", at + 1))
        ++thumbnails;
    if (thumbnails != kPictures)
        bench::failCheck("the album page holds " + std::to_string(thumbnails) +
                         " thumbnails, not " + std::to_string(kPictures));
}

struct Fixture {
    test::HeadlessChromium chromium;
    test::LoopbackSite site;
    RemoteBrowserPages pages{QUrl(QString::fromStdString(chromium.endpoint()))};
    std::string pageName;

    void checkSizes(const BrowserTarget& page);

    Fixture() {
        // The page adds an embed element once everything has loaded: the sign to start.
        std::string html = "<html><body onload=\"document.body.appendChild("
                           "document.createElement('embed'))\">";
        for (int i = 0; i < kPictures; ++i) {
            const std::string path = "/pictures/" + std::to_string(i) + ".gif";
            site.put(path, "image/gif", test::pictureOfSize(1000 + i));
            html += "<img src=\"" + path + "\" width=" + std::to_string(40 + i % 200) +
                    " height=" + std::to_string(30 + i % 150) + ">";
        }
        site.put("/album.html", "text/html", html + "</body></html>");
        const std::string url = site.url("/album.html");
        chromium.openPage(url);
        pageName = pageNameFromUrl(url);
        for (int check = 0; check < 600; ++check) {
            if (const auto page = findPageNamed(*pages.targets(), pageName)) {
                auto document = pages.readDocument(*page, PictureSizes::AsThePageGives);
                if (document && !document->embedSources.empty()) {
                    checkSizes(*page);
                    return;
                }
            }
            QThread::msleep(100);
        }
        bench::failCheck("the page of pictures did not load");
    }
};

// Every size must be the one served, else the figures mean nothing.
void Fixture::checkSizes(const BrowserTarget& page) {
    const auto document = *pages.readDocument(page, PictureSizes::FillUnknown);
    for (int i = 0; i < kPictures; ++i) {
        if (document.images.at(i).fileSize != 1000 + i)
            bench::failCheck("picture " + std::to_string(i) + " has a wrong size");
    }
}

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

BrowserTarget pick(Fixture& f) {
    return *findPageNamed(*f.pages.targets(), f.pageName);
}

// Baseline: the page's document read once over the endpoint, nothing else.
void ReadDocument(benchmark::State& run) {
    auto& f = fixture();
    const BrowserTarget page = pick(f);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : run) {
        auto document = f.pages.readDocument(page, PictureSizes::AsThePageGives);
        if (!document || document->images.size() != kPictures)
            bench::failCheck("the document read does not hold the page's pictures");
    }
    meanMs["ReadDocument"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        static_cast<double>(run.iterations());
}

// The pick: the page list, the lookup, the harvest with true sizes and the album page text.
void PickToAlbumPage(benchmark::State& run) {
    auto& f = fixture();
    FailingMessages messages;
    const BrowserTarget page = pick(f);
    using Clock = std::chrono::steady_clock;
    Clock::duration picks{}, reads{};
    for (auto _ : run) {
        const auto start = Clock::now();
        const auto picked = findPageNamed(*f.pages.targets(), f.pageName);
        const auto album = pagealbum::browserPageAlbum(picked, f.pages, "/opt/brisklet", messages);
        picks += Clock::now() - start;
        run.PauseTiming();
        checkAlbumText(album);
        const auto readStart = Clock::now();
        benchmark::DoNotOptimize(f.pages.readDocument(page, PictureSizes::AsThePageGives));
        reads += Clock::now() - readStart;
        run.ResumeTiming();
    }
    run.counters["x_bare_read"] = static_cast<double>(picks.count()) / reads.count();
    meanMs["PickToAlbumPage"] = std::chrono::duration<double, std::milli>(picks).count() /
                                static_cast<double>(run.iterations());
}

class NoAlbums final : public AlbumChooser {
public:
    std::optional<albumdb::Album> chooseAlbum(AppState&, MessageService&, QWidget*) override {
        return std::nullopt;
    }
};

// Asks the pane's current document something, waiting for the answer.
QVariant askPane(webengine::BrowserPane& pane, const QString& script) {
    QVariant answer;
    BoundedWait answered(30000);
    pane.page()->runJavaScript(
        script, [&answer, &answered,
                 context = QPointer<QObject>(answered.context())](const QVariant& value) {
            if (!context)
                return;
            answer = value;
            answered.finish();
        });
    answered.exec();
    return answer;
}

// The number of pictures of the album shown, else 0.
const QString kAlbumPictures =
    QStringLiteral("document.title === 'Images Preview' && document.images.length");

// Waits until the pane's load has ended; the album must then stand whole.
void waitForWholeAlbum(webengine::BrowserPane& pane) {
    if (!pane.waitUntilLoaded() || askPane(pane, kAlbumPictures).toInt() != kPictures)
        bench::failCheck("the album did not stand whole when its load ended");
}

// Where the time of one showing went, in ms from the pick (or the navigation) on, read from
// the pane's own navigation timing once the album stands.
const QString kTimeline = QStringLiteral(
    "JSON.stringify((() => { const t = performance.timing, n = t.navigationStart;"
    " const r = { origin: performance.timeOrigin, response: t.responseStart - n,"
    " responseEnd: t.responseEnd - n, parsed: t.domInteractive - n,"
    " contentLoaded: t.domContentLoadedEventEnd - n };"
    " for (const e of performance.getEntriesByType('paint')) r[e.name] = e.startTime;"
    " return r; })())");

const QString kAllPicturesArrived =
    QStringLiteral("document.images.length > 0 && [...document.images].every(i => i.complete)");

struct Timeline {
    std::map<std::string, double> sums;
    int runs = 0;

    // `started`: ms since the epoch when the pick or navigation was made.
    void add(webengine::BrowserPane& pane, qint64 started, qint64 stood);
    void report(benchmark::State& run) const {
        for (const auto& [name, sum] : sums)
            run.counters["ms_" + name] = sum / runs;
    }
};

struct ShownWindow {
    QTemporaryDir config;
    AppState state;
    FailingMessages messages;
    NoAlbums albums;
    std::optional<ui::MainWindow> window;
    int index = -1;

    explicit ShownWindow(Fixture& f) {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        UserSettings().setRemoteDebuggingEndpoint(QString::fromStdString(f.chromium.endpoint()));
        state.programFolder = BRISKLET_PROGRAM_DIR;
        state.webSiteUrl = "http://127.0.0.1:9/Quillfen";
        window.emplace(state, messages, albums, ui::builtInFeatures());
        window->showOpeningPages();
        window->show();
        pane().waitUntilLoaded();
        index = pageList().findText(QString::fromStdString(f.pageName));
        if (index < 0)
            bench::failCheck("the page is not in the page list");
    }

    // The pick, as the user makes it in the page list.
    void pick() {
        QComboBox& list = pageList();
        list.setCurrentIndex(index);
        emit list.activated(index);
    }

    webengine::BrowserPane& pane() { return control<webengine::BrowserPane>("previewPane"); }
    QComboBox& pageList() { return control<QComboBox>("pageList"); }

    template <typename Control> Control& control(const char* name) {
        auto* found = window->findChild<Control*>(QLatin1String(name));
        if (found == nullptr)
            bench::failCheck(std::string("the window has no ") + name);
        return *found;
    }
};

void Timeline::add(webengine::BrowserPane& pane, qint64 started, qint64 stood) {
    const QJsonObject t =
        QJsonDocument::fromJson(askPane(pane, kTimeline).toString().toUtf8()).object();
    const double navigation = t.value("origin").toDouble() - started;
    sums["navigation"] += navigation;
    for (const char* name : {"response", "responseEnd", "parsed", "contentLoaded", "first-paint",
                             "first-contentful-paint"})
        if (t.contains(name))
            sums[name] += navigation + t.value(name).toDouble();
    sums["stands"] += static_cast<double>(stood - started);
    ++runs;
}

// The pick in the main window's page list until the album is shown in the preview pane: its
// load ended (the hourglass gone) with all 5,000 cells, their thumbnails still arriving.
void PickToAlbumShown(benchmark::State& run) {
    ShownWindow shown(fixture());
    Timeline timeline;
    for (auto _ : run) {
        run.PauseTiming();
        shown.pane().navigate(QUrl(QStringLiteral("about:blank")));
        shown.pane().waitUntilLoaded();
        run.ResumeTiming();
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        shown.pick();
        waitForWholeAlbum(shown.pane());
        const qint64 stood = QDateTime::currentMSecsSinceEpoch();
        run.PauseTiming();
        timeline.add(shown.pane(), started, stood);
        run.ResumeTiming();
    }
    timeline.report(run);
    meanMs["PickToAlbumShown"] = timeline.sums["stands"] / timeline.runs;
}

// The same album text, loaded by a bare pane of the same engine until it stands the same way,
// its pictures also held back until the text is in: from a file written beforehand (the
// baseline of the figure above), or written into the pane as the main window writes it.
enum class Delivery { File, Written };

void BareAlbumShown(benchmark::State& run, Delivery delivery) {
    auto& f = fixture();
    FailingMessages messages;
    const auto album =
        pagealbum::browserPageAlbum(pick(f), f.pages, BRISKLET_PROGRAM_DIR, messages);
    checkAlbumText(album);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("album.html"));
    std::ofstream(file.toStdString(), std::ios::binary) << *album;
    webengine::BrowserPane pane(QString::fromUtf8(BRISKLET_PROGRAM_DIR));
    pane.resize(683, 595);
    pane.show();
    Timeline timeline;
    for (auto _ : run) {
        run.PauseTiming();
        pane.navigate(QUrl(QStringLiteral("about:blank")));
        pane.waitUntilLoaded();
        run.ResumeTiming();
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        if (delivery == Delivery::File) {
            // The engine's floor: the file read with pictures off until its load ends.
            pane.settings()->setAttribute(QWebEngineSettings::AutoLoadImages, false);
            BoundedWait loaded(30000);
            QObject::connect(&pane, &QWebEngineView::loadFinished, loaded.context(),
                             [&loaded] { loaded.finish(); });
            pane.load(QUrl::fromLocalFile(file));
            loaded.exec();
        } else {
            pane.writePage(*album, webengine::BrowserPane::Showing::WhenTextLoaded);
        }
        waitForWholeAlbum(pane);
        const qint64 stood = QDateTime::currentMSecsSinceEpoch();
        run.PauseTiming();
        timeline.add(pane, started, stood);
        run.ResumeTiming();
    }
    timeline.report(run);
    meanMs[delivery == Delivery::File ? "AlbumFileShownBaseline" : "AlbumWrittenShown"] =
        timeline.sums["stands"] / timeline.runs;
}

void AlbumFileShownBaseline(benchmark::State& run) {
    BareAlbumShown(run, Delivery::File);
}

void AlbumWrittenShown(benchmark::State& run) {
    BareAlbumShown(run, Delivery::Written);
}

// The same until every thumbnail has been fetched from the loopback test server; the pane
// ends its load before its pictures arrive.
void PickToAlbumLoaded(benchmark::State& run) {
    ShownWindow shown(fixture());
    for (auto _ : run) {
        shown.pick();
        if (!shown.pane().waitUntilLoaded(std::chrono::milliseconds(120000)))
            bench::failCheck("the album did not load");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (!askPane(shown.pane(), kAllPicturesArrived).toBool())
            if (std::chrono::steady_clock::now() > deadline)
                bench::failCheck("the album's thumbnails did not all arrive within 3 minutes");
    }
}

// The album page writer alone, on the same 5,000 pictures.
void WriteAlbumPage(benchmark::State& run) {
    auto& f = fixture();
    const auto document = *f.pages.readDocument(pick(f), PictureSizes::AsThePageGives);
    for (auto _ : run)
        benchmark::DoNotOptimize(pagealbum::writeAlbumPage(document.images, "/opt/brisklet"));
}

BENCHMARK(ReadDocument)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PickToAlbumPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WriteAlbumPage)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(PickToAlbumShown)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(AlbumFileShownBaseline)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(AlbumWrittenShown)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(PickToAlbumLoaded)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The closing table's rows, for the figures that ran (a filter may leave some out).
void printResults() {
    const auto row = [](const char* work, const char* figure, const char* baseline,
                        const char* baselineName) {
        if (!meanMs.contains(figure) || !meanMs.contains(baseline))
            return;
        const double a = meanMs[figure], b = meanMs[baseline];
        bench::printResult({work, bench::milliseconds(a),
                            std::string(baselineName) + " " + bench::milliseconds(b),
                            bench::times(a / b), "< 1000 ms", a < 1000});
    };
    row("Page album of 5,000 pictures, pick to album text", "PickToAlbumPage", "ReadDocument",
        "bare document read");
    row("Page album of 5,000 pictures, pick to album shown", "PickToAlbumShown",
        "AlbumFileShownBaseline", "album file in a bare pane");
}

} // namespace

int main(int argc, char** argv) {
    webengine::GeneratedPageScheme::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printResults();
    return 0;
}
