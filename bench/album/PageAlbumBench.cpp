// From the pick of a page of 5,000 pictures open in headless Chromium to its album page text,
// against the bare reading of the same document over the debugging endpoint.
#include "album/AlbumPage.h"
#include "album/ImagePreview.h"
#include "platform/RemoteBrowserPages.h"
#include "startup/AppState.h"
#include "startup/BrowserWindowLookup.h"
#include "startup/PageName.h"
#include "support/HeadlessChromium.h"
#include "support/LoopbackSite.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <iostream>

using namespace brisklet;

namespace {

constexpr int kPictures = 5000;

// Messages would mean a failed run; they end it loudly.
class FailingMessages final : public MessageService {
public:
    MessageAnswer show(const Message& message) override {
        std::cerr << message.text << '\n';
        std::abort();
    }
};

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
        pageName = PageNameFromUrl(url);
        for (int check = 0; check < 600; ++check) {
            AppState state;
            FindBrowserWindowByName(state, *pages.targets(), pageName);
            if (state.gBrowserWindow) {
                auto document =
                    pages.readDocument(*state.gBrowserWindow, PictureSizes::AsThePageGives);
                if (document && !document->embedSources.empty()) {
                    checkSizes(*state.gBrowserWindow);
                    return;
                }
            }
            QThread::msleep(100);
        }
        throw std::runtime_error("the page of pictures did not load");
    }
};

// Every size must be the one served, else the figures mean nothing.
void Fixture::checkSizes(const BrowserTarget& page) {
    const auto document = *pages.readDocument(page, PictureSizes::FillUnknown);
    for (int i = 0; i < kPictures; ++i) {
        if (document.images.at(i).fileSize != 1000 + i)
            throw std::runtime_error("picture " + std::to_string(i) + " has a wrong size");
    }
}

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

BrowserTarget pick(Fixture& f) {
    AppState state;
    FindBrowserWindowByName(state, *f.pages.targets(), f.pageName);
    return *state.gBrowserWindow;
}

// Baseline: the page's document read once over the endpoint, nothing else.
void ReadDocument(benchmark::State& run) {
    auto& f = fixture();
    const BrowserTarget page = pick(f);
    for (auto _ : run)
        benchmark::DoNotOptimize(f.pages.readDocument(page, PictureSizes::AsThePageGives));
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
        AppState state;
        state.programFolder = "/opt/brisklet";
        FindBrowserWindowByName(state, *f.pages.targets(), f.pageName);
        album::CreateImagePreview(state, f.pages, messages);
        benchmark::DoNotOptimize(state.gGeneratedHtml);
        picks += Clock::now() - start;
        run.PauseTiming();
        const auto readStart = Clock::now();
        benchmark::DoNotOptimize(f.pages.readDocument(page, PictureSizes::AsThePageGives));
        reads += Clock::now() - readStart;
        run.ResumeTiming();
    }
    run.counters["x_bare_read"] = static_cast<double>(picks.count()) / reads.count();
}

// The album page writer alone, on the same 5,000 pictures.
void WriteAlbumPage(benchmark::State& run) {
    auto& f = fixture();
    const auto document = *f.pages.readDocument(pick(f), PictureSizes::AsThePageGives);
    for (auto _ : run)
        benchmark::DoNotOptimize(album::writeAlbumPage(document.images, "/opt/brisklet"));
}

BENCHMARK(ReadDocument)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PickToAlbumPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WriteAlbumPage)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
