#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace brisklet::bench {

// One row of the closing table of bench/run-all.sh, printed as "result|..." on standard output.
struct ResultRow {
    std::string work;
    std::string figure;
    std::string baseline;
    std::string ratio;
    std::string goal;
    bool met = false;
};

inline void printResult(const ResultRow& row) {
    std::printf("result|%s|%s|%s|%s|%s|%s\n", row.work.c_str(), row.figure.c_str(),
                row.baseline.c_str(), row.ratio.c_str(), row.goal.c_str(), row.met ? "yes" : "no");
    std::fflush(stdout);
}

// A figure measured on a failure means nothing: the reason goes to standard error and the
// run ends with a non-zero status.
[[noreturn]] inline void failCheck(const std::string& reason) {
    std::fprintf(stderr, "check failed: %s\n", reason.c_str());
    std::fflush(stderr);
    std::exit(1); // static destructors still end what the run started
}

inline std::string milliseconds(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", ms);
    return text;
}

inline std::string times(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", ratio);
    return text;
}

} // namespace brisklet::bench
