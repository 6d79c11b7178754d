// "Pick Pictures" over a page of 5,000 distinct pictures open in headless Chromium, served on
// loopback: from the pick to the grid listing them all with the browser's sizes (against the
// bare reading of the same document), to the first screen of thumbnails, and to every
// thumbnail after scrolling to the end (against the browser's own loading of the pictures,
// from its resource timing), with the peak memory of the run.
#include "bench/support/BenchResult.h"
#include "common/Messages.h"
#include "pages/BrowserPageLookup.h"
#include "pages/PageName.h"
#include "platform/DebuggingSession.h"
#include "platform/RemoteBrowserPages.h"
#include "support/HeadlessChromium.h"
#include "support/LoopbackSite.h"
#include "support/PictureOfDimensions.h"
#include "ui/picturegrid/PictureGrid.h"
#include "ui/picturegrid/PictureRoles.h"
#include "ui/picturegrid/ThumbnailCache.h"
#include "ui/picturepicker/HarvestModel.h"
#include "ui/picturepicker/PicturePickerWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

using namespace brisklet;

namespace {

// The count served, the count the bare read and the grid must list, and the count the browser's
// resource timing must hold.
constexpr int kPictures = 5000;
// The median of five sorted runs is the third.
constexpr int kRuns = 5;

// The natural size each PNG is made at. It differs from the 40×30 the tags declare, so
// `checkListed` proves the grid took the browser's sizes. Example: i = 250 gives 40 + 50 by 30 +
// 100, that is 90×130. The sizes repeat every 600 pictures, but every address is distinct.
PixelSize servedSize(int i) {
    return {40 + i % 200, 30 + i % 150};
}

// Any message the picker would show ends the run with that message's text.
class FailingMessages final : public MessageService {
public:
    MessageAnswer show(const Message& message) override {
        bench::failCheck("the picker said: " + message.text);
    }
};

// Starts headless Chromium and the loopback site, serves the pictures and their page, opens it in
// the browser and returns only once it has loaded. `endpoint` is built from `chromium.endpoint()`
// in its initializer, so `chromium` must stay declared above it.
struct Fixture {
    test::HeadlessChromium chromium;
    test::LoopbackSite site;
    QUrl endpoint{QString::fromStdString(chromium.endpoint())};
    // Set from the page's address in the constructor. `read` and `browserPicturesMs` use it to
    // find the tab among the browser's targets.
    std::string pageName;

    Fixture() {
        // The page adds an embed element once everything has loaded: the sign to start.
        std::string html = "<html><body onload=\"document.body.appendChild("
                           "document.createElement('embed'))\">"
                           // Room in the browser's timing for every picture.
                           "<script>performance.setResourceTimingBufferSize(20000)</script>";
        for (int i = 0; i < kPictures; ++i) {
            const std::string path = "/pictures/" + std::to_string(i) + ".png";
            site.put(
                path, "image/png",
                test::pictureOfDimensions(int(servedSize(i).width), int(servedSize(i).height)));
            // The declared 40×30 is what the browser would report if it had not read the picture
            // itself.
            html += "<img src=\"" + path + "\" width=40 height=30>";
        }
        site.put("/pictures.html", "text/html", html + "</body></html>");
        const std::string url = site.url("/pictures.html");
        // The page must be opened before the polling below can find it by name.
        chromium.openPage(url);
        pageName = pageNameFromUrl(url);
        RemoteBrowserPages pages(endpoint);
        // Up to 1200 checks, 100 ms apart, about two minutes. The page counts as ready only when
        // the embed added by `onload` appears, and the load event waits for every picture.
        for (int check = 0; check < 1200; ++check) {
            if (auto document = read(pages); document && !document->embedSources.empty())
                return;
            QThread::msleep(100);
        }
        bench::failCheck("the page of pictures did not load");
    }

    // Lists the browser's targets, finds the tab named `pageName` and snapshots its document with
    // sizes as the page gives them. A failed listing or a missing tab comes back as the error.
    Result<DocumentSnapshot> read(RemoteBrowserPages& pages) const {
        auto targets = pages.targets();
        if (!targets)
            return targets.error();
        const auto page = findPageNamed(*targets, pageName);
        if (!page)
            return Error{0, "the page is not open"};
        return pages.readDocument(*page, PictureSizes::AsThePageGives);
    }

    // From the browser's resource timing: the first picture asked for until the last one came.
    double browserPicturesMs() const {
        RemoteBrowserPages pages(endpoint);
        const auto page = *findPageNamed(*pages.targets(), pageName);
        // The page's own debugging socket is the endpoint's host and port with scheme `ws` and
        // path `/devtools/page/<id>`.
        QUrl address = endpoint;
        address.setScheme(QStringLiteral("ws"));
        address.setPath(QStringLiteral("/devtools/page/") + QString::fromStdString(page.id));
        auto session = DebuggingSession::open(address, 5000);
        if (!session)
            bench::failCheck("no debugging connection to the page");
        // Keeps only the resource entries started by `img` elements. It returns their count and
        // the span, in milliseconds, from the earliest start to the latest response end.
        const QString script =
            QStringLiteral("(() => { const e = performance.getEntriesByType('resource')"
                           ".filter(r => r.initiatorType == 'img');"
                           "return [e.length, Math.max(...e.map(r => r.responseEnd)) -"
                           " Math.min(...e.map(r => r.startTime))]; })()");
        // With `returnByValue` set, the array comes back as plain JSON under `result.value`.
        const auto result = (*session)->call(
            QStringLiteral("Runtime.evaluate"),
            {{QStringLiteral("expression"), script}, {QStringLiteral("returnByValue"), true}},
            20000);
        if (!result)
            bench::failCheck("the resource timing could not be read");
        const auto values = result->value(QStringLiteral("result"))
                                .toObject()
                                .value(QStringLiteral("value"))
                                .toArray();
        // A count other than 5,000 means entries were dropped or pictures came from elsewhere, and
        // the span would not cover them all.
        if (values.at(0).toInt() != kPictures)
            bench::failCheck("the browser's timing holds " + std::to_string(values.at(0).toInt()) +
                             " pictures, not " + std::to_string(kPictures));
        return values.at(1).toDouble();
    }
};

// Takes a copy, sorts it and returns the element at `size / 2`: index 2 of 5. For an even count
// this is the upper of the two middles.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double sinceMs(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// Every picture listed, in page order, with the size the browser gave.
void checkListed(ui::PicturePickerWindow& picker, const Fixture& f) {
    // Row i must be picture i, so the grid keeps page order, and its natural size must be
    // `servedSize(i)`, not the declared 40×30.
    auto& model = picker.model();
    if (model.rowCount() != kPictures)
        bench::failCheck("the grid lists " + std::to_string(model.rowCount()) + " pictures");
    for (int i = 0; i < kPictures; ++i) {
        const auto& picture = model.pictureOfRow(i);
        if (picture.address != f.site.url("/pictures/" + std::to_string(i) + ".png") ||
            picture.natural != servedSize(i))
            bench::failCheck("picture " + std::to_string(i) + " is listed wrong");
    }
}

// Takes a fresh snapshot, builds and shows the picker, and moves the snapshot's candidates into
// it. The "listed" time therefore covers this read and the window's build.
std::unique_ptr<ui::PicturePickerWindow> pickInto(const Fixture& f, MessageService& messages,
                                                  const albumdb::Database& db) {
    RemoteBrowserPages pages(f.endpoint);
    auto document = f.read(pages);
    if (!document)
        bench::failCheck(document.error().description);
    auto window = std::make_unique<ui::PicturePickerWindow>(db, messages, ui::PickerHooks{});
    // A fixed size keeps the same cells on the first screen in every run.
    window->resize(900, 640);
    window->show();
    window->showHarvest(QString::fromStdString(document->url), std::move(document->candidates));
    return window;
}

// Whether every cell on screen has its thumbnail, each a picture.
bool screenLoaded(ui::PicturePickerWindow& picker) {
    auto& grid = picker.grid();
    const QRect view = grid.viewport()->rect();
    bool any = false;
    // Rows are walked in order. Walking stops at the first cell whose top is below the viewport,
    // and cells that do not touch the view are skipped.
    for (int row = 0; row < picker.model().rowCount(); ++row) {
        const QModelIndex index = picker.model().index(row, 0);
        const QRect cell = grid.visualRect(index);
        if (cell.top() > view.bottom())
            break;
        if (!cell.intersects(view))
            continue;
        any = true;
        const auto* thumbnail =
            grid.thumbnails().find(index.data(picturegrid::AddressRole).toString());
        // A visible cell with no cache entry yet means the screen is still loading.
        if (thumbnail == nullptr)
            return false;
        // An entry with no image is a failed thumbnail, and it ends the run rather than waiting
        // forever.
        if (thumbnail->image.isNull())
            bench::failCheck("a thumbnail failed: " + thumbnail->problem.toStdString());
    }
    // False when no cell touched the view, so an empty grid never counts as loaded.
    return any;
}

// Polls `done`, handing the event loop up to 5 ms per round so thumbnails can arrive. It fails the
// run once 120,000 ms have passed.
void waitFor(const std::function<bool()>& done, const char* what) {
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > 120000)
            bench::failCheck(std::string(what) + " did not happen in two minutes");
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Reads `VmHWM`, the peak resident size in kB, from `/proc/self/status`. `stol` skips the blanks
// and stops at " kB". It returns -1 when the line is absent.
long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Fixture f;
    // Read before any picker runs, from the load the `Fixture` already waited for.
    const double browserMs = f.browserPicturesMs();
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath(QStringLiteral("albums.mdb")).toStdString();
    if (auto created = albumdb::createAlbumDatabase(file); !created)
        bench::failCheck("no database: " + created.error().description);
    auto db = albumdb::Database::open(file);
    if (!db)
        bench::failCheck("no database: " + db.error().description);
    FailingMessages messages;

    std::vector<double> bare, listed, firstScreen;
    // Each run times the bare read alone. Then one clock times the pick to the listing and, still
    // running through `checkListed`, to the first screen. Each run's picker is destroyed at the
    // end of its iteration.
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        RemoteBrowserPages pages(f.endpoint);
        auto document = f.read(pages);
        // The bare read must hold all 5,000 candidates, or it is not comparable with the pick.
        if (!document || document->candidates.size() != std::size_t(kPictures))
            bench::failCheck("the bare read does not hold the page's pictures");
        bare.push_back(sinceMs(clock));

        // Restarted so "listed" excludes the bare read.
        clock.restart();
        auto picker = pickInto(f, messages, *db);
        listed.push_back(sinceMs(clock));
        checkListed(*picker, f);
        waitFor([&] { return screenLoaded(*picker); }, "the first screen of thumbnails");
        firstScreen.push_back(sinceMs(clock));
    }

    // Once: scrolled screen by screen to the end, each screen's thumbnails awaited.
    QElapsedTimer clock;
    clock.start();
    // A fresh picker for the scroll, since every run's picker is already gone.
    auto picker = pickInto(f, messages, *db);
    // A set counts each address once, however often it arrives.
    QSet<QString> arrived;
    QObject::connect(&picker->grid().thumbnails(), &picturegrid::ThumbnailCache::arrived,
                     [&](const QString& address) { arrived.insert(address); });
    QScrollBar* bar = picker->grid().verticalScrollBar();
    // Each screen is awaited before the bottom check, so the last screen is awaited too. Otherwise
    // the bar moves down one page step.
    for (;;) {
        waitFor([&] { return screenLoaded(*picker); }, "a screen of thumbnails");
        if (bar->value() >= bar->maximum())
            break;
        bar->setValue(bar->value() + bar->pageStep());
    }
    // Screens only proved their visible cells, so this waits for all 5,000 distinct addresses.
    waitFor([&] { return arrived.size() == kPictures; }, "every thumbnail");
    const double allMs = sinceMs(clock);
    const long peakKb = peakResidentKb();

    const double bareMs = median(bare), listedMs = median(listed), screenMs = median(firstScreen);
    // The listing passes under 500 ms and at no more than 1.5 times the bare read.
    bench::printResult({"Pick Pictures: page of 5,000 to the grid (median of 5)",
                        bench::milliseconds(listedMs), "bare read " + bench::milliseconds(bareMs),
                        bench::times(listedMs / bareMs), "< 500 ms, <= 1.5x",
                        listedMs < 500 && listedMs / bareMs <= 1.5});
    bench::printResult({"Pick Pictures: first screen of thumbnails (median of 5)",
                        bench::milliseconds(screenMs), "", "", "< 1000 ms", screenMs < 1000});
    bench::printResult({"Pick Pictures: every thumbnail, scrolled to the end",
                        bench::milliseconds(allMs),
                        "browser's pictures " + bench::milliseconds(browserMs),
                        bench::times(allMs / browserMs), "<= 1.5x", allMs / browserMs <= 1.5});
    // kB / 1024 is whole megabytes, so 204,800 kB reads as 200 MB. Requiring `peakKb > 0` makes a
    // missing reading fail.
    bench::printResult({"Pick Pictures: peak memory, 5,000 thumbnails fetched",
                        std::to_string(peakKb / 1024) + " MB", "", "", "< 250 MB",
                        peakKb > 0 && peakKb < 250 * 1024});
    return 0;
}
