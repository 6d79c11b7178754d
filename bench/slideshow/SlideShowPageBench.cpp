// The slide-show page writer against a plain append loop that builds text of the same size.
#include "bench/support/BenchResult.h"
#include "slideshow/SlideShowPage.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view programFolder = "/usr/lib/x86_64-linux-gnu/brisklet";
constexpr std::string_view addressStem = "http://pictures.example.com/albums/2024/picture-";

// Builds count addresses numbered 0 to count - 1 in order; count comes from the benchmark's
// argument, 1,000 to 100,000.
std::vector<std::string> addresses(std::int64_t count) {
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int64_t number = 0; number < count; ++number)
        list.push_back(std::string(addressStem) + std::to_string(number) + ".jpg");
    return list;
}

// The page timed must hold every address, in order.
void checkPage(const std::optional<std::string>& page, std::int64_t count) {
    if (!page)
        brisklet::bench::failCheck("the writer wrote no page for " + std::to_string(count) +
                                   " addresses");
    // Each search starts at the previous match, so every address must come after the one before
    // it. The trailing ".jpg" keeps address 1 from matching inside address 10.
    std::size_t at = 0;
    for (std::int64_t number = 0; number < count; ++number) {
        at = page->find(std::string(addressStem) + std::to_string(number) + ".jpg", at);
        if (at == std::string::npos)
            brisklet::bench::failCheck("address " + std::to_string(number) + " of " +
                                       std::to_string(count) + " is missing from the page");
    }
}

// The page's own lines, so the baseline copies exactly the bytes the writer produces.
std::vector<std::string> pageLines(const std::string& page) {
    std::vector<std::string> lines;
    // Each line keeps its newline, so appending the lines gives back the page byte for byte. When
    // no newline is left, find gives npos and the min clamps end to the page size: "ab\ncd" splits
    // into "ab\n" and "cd". An empty page gives no lines.
    for (std::size_t start = 0; start < page.size();) {
        const std::size_t end = std::min(page.find('\n', start), page.size() - 1) + 1;
        lines.push_back(page.substr(start, end - start));
        start = end;
    }
    return lines;
}

void writer(benchmark::State& state) {
    const auto list = addresses(state.range(0));
    // Checked once, outside the timed loop, so a page that is missing or wrong ends the run before
    // any figure is taken.
    checkPage(brisklet::slideshow::writeSlideShowPage(list, programFolder), state.range(0));
    std::size_t size = 0;
    for (auto _ : state) {
        auto page = brisklet::slideshow::writeSlideShowPage(list, programFolder);
        // The check above proved this list yields a page, so the optional is dereferenced
        // unchecked. size keeps the last page's length for the byte rate.
        size = page->size();
        benchmark::DoNotOptimize(page);
    }
    // Bytes times iterations makes the library report bytes_per_second, which RatioReporter reads.
    state.SetBytesProcessed(static_cast<std::int64_t>(size) * state.iterations());
    state.SetComplexityN(state.range(0));
}

void plainAppend(benchmark::State& state) {
    // The page is split before timing, so each iteration only appends lines into a string that
    // starts empty and grows without a reserve.
    const auto lines = pageLines(
        *brisklet::slideshow::writeSlideShowPage(addresses(state.range(0)), programFolder));
    std::size_t size = 0;
    for (auto _ : state) {
        std::string page;
        for (const std::string& line : lines)
            page += line;
        size = page.size();
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(size) * state.iterations());
    state.SetComplexityN(state.range(0));
}

// Multiplier 10 over 1,000 to 100,000 gives the runs "/1000", "/10000" and "/100000", the names
// printRatios looks up.
BENCHMARK(writer)
    ->Name("SlideShowPage/writer")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(plainAppend)
    ->Name("SlideShowPage/plain_append")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Prints each size's writer rate against the baseline's after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    // Only iteration runs are kept, keyed by full name. Aggregate and complexity rows are skipped
    // so they cannot overwrite a measured rate.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (run.run_type == Run::RT_Iteration && rate != run.counters.end())
                m_rates[run.benchmark_name()] = rate->second.value;
        }
    }

    void printRatios() const {
        // A size a filter left out has no rate and is skipped quietly; only 100,000 is required
        // below.
        for (const char* count : {"1000", "10000", "100000"}) {
            const double written = rateOf("SlideShowPage/writer/", count);
            const double baseline = rateOf("SlideShowPage/plain_append/", count);
            if (written > 0 && baseline > 0)
                std::printf("%6s addresses: writer %.0f MB/s, plain append %.0f MB/s, ratio %.2f\n",
                            count, written / 1e6, baseline / 1e6, written / baseline);
        }
        const double written = rateOf("SlideShowPage/writer/", "100000");
        const double baseline = rateOf("SlideShowPage/plain_append/", "100000");
        if (written <= 0 || baseline <= 0)
            brisklet::bench::failCheck("no rate was measured for 100,000 addresses");
        // The goal compares bytes per second with 200e6, the same million-byte megabyte that
        // rateText prints.
        brisklet::bench::printResult({"Slide-show page of 100,000 addresses", rateText(written),
                                      "plain append " + rateText(baseline),
                                      brisklet::bench::times(written / baseline), ">= 200 MB/s",
                                      written >= 200e6});
    }

private:
    static std::string rateText(double bytesPerSecond) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f MB/s", bytesPerSecond / 1e6);
        return text;
    }

    // Gives 0 for a name never reported; the callers read 0 as not measured, since a measured rate
    // is positive.
    double rateOf(const std::string& name, const char* count) const {
        const auto found = m_rates.find(name + count);
        return found == m_rates.end() ? 0 : found->second;
    }

    std::map<std::string, double> m_rates;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Runs after RunSpecifiedBenchmarks, so every rate has been collected before the ratios and
    // the closing row are printed.
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
