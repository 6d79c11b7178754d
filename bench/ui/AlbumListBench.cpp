// Refilling the album list of a shown dialog with 1,000 picture albums, including the layout
// and paint it causes. A frame at 60 Hz lasts 16 ms; the "frames" counter is the fill's share
// of one.
#include "albumdb/AlbumStore.h"
#include "bench/support/BenchResult.h"
#include "startup/AppState.h"
#include "ui/SelectAlbumDialog.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr double kFrameSeconds = 0.016;

// The mean fill, in frames, of the last run: the figure of the closing table.
double framesPerFill = 0;

// A throwaway program folder whose database holds `albums` picture albums.
std::filesystem::path folderWithAlbums(int albums) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brisklet-bench-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    const std::filesystem::path folder = pattern;
    if (!brisklet::albumdb::createAlbumDatabase(folder / "DADIRidu.mdb"))
        throw std::runtime_error("cannot create the album database");
    auto db = brisklet::albumdb::Database::open(folder / "DADIRidu.mdb");
    brisklet::albumdb::AlbumStore store(*db);
    auto added = db->immediate([&]() -> brisklet::Status {
        for (int i = 1; i <= albums; ++i) // names in an order other than their IDs'
            if (auto stored = store.addAlbum(static_cast<std::int16_t>(i),
                                             "Album " + std::to_string(i * 7919 % albums),
                                             brisklet::albumdb::AlbumKind::Picture);
                !stored)
                return stored;
        return brisklet::success();
    });
    if (!added)
        throw std::runtime_error(added.error().description);
    return folder;
}

void FillAlbumList(benchmark::State& bench) {
    const int albums = static_cast<int>(bench.range(0));
    const auto folder = folderWithAlbums(albums);
    brisklet::AppState state;
    state.database.emplace(std::move(*brisklet::albumdb::Database::open(folder / "DADIRidu.mdb")));
    brisklet::ConsoleMessageService messages;
    brisklet::ui::SelectAlbumDialog dialog(state, messages);
    dialog.show();
    QApplication::processEvents();

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : bench) {
        if (!dialog.fillAlbumList())
            bench.SkipWithError("the list could not be filled");
        QApplication::processEvents(); // the layout and paint the fill causes
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const auto* list = dialog.findChild<QListWidget*>(QStringLiteral("albumList"));
    if (list == nullptr || list->count() != albums)
        brisklet::bench::failCheck("the album list does not hold the " + std::to_string(albums) +
                                   " albums after the fill");
    bench.counters["frames"] =
        benchmark::Counter(spent.count() / kFrameSeconds, benchmark::Counter::kAvgIterations);
    framesPerFill = spent.count() / kFrameSeconds / static_cast<double>(bench.iterations());
    std::filesystem::remove_all(folder);
}
BENCHMARK(FillAlbumList)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    using namespace brisklet::bench;
    printResult({"Album list refilled with 1,000 albums, laid out and painted",
                 milliseconds(framesPerFill * kFrameSeconds * 1000), "one 16 ms frame",
                 times(framesPerFill), "< 1 frame", framesPerFill < 1});
    return 0;
}
