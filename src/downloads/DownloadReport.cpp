/*
 * Turns the outcome of a download run into the closing message box. It counts results by state and
 * lists failures up to a fixed limit. Every message here uses the exclamation icon, an OK button
 * and the caller's caption.
 */
#include "DownloadReport.h"

#include <algorithm>

namespace brisklet {
namespace {

// A message box taller than the screen helps nobody; the rest is summed up.
constexpr std::size_t kMaxListedFailures = 10;

std::size_t countOf(const std::vector<DownloadResult>& results, DownloadState state) {
    return static_cast<std::size_t>(std::count_if(
        results.begin(), results.end(), [state](const auto& r) { return r.state == state; }));
}

std::string failureList(const std::vector<DownloadResult>& results, std::size_t failed) {
    // The blank line separates this section from the saved count that comes before it.
    std::string text = "\n\n" + std::to_string(failed) + " Image(s) could not be downloaded:";
    std::size_t listed = 0;
    for (const DownloadResult& result : results) {
        if (result.state != DownloadState::Failed)
            continue;
        // The eleventh failure stops the list: with 13 failures, 10 are listed, then "... and 3
        // more."
        if (listed++ == kMaxListedFailures) {
            text += "\n... and " + std::to_string(failed - kMaxListedFailures) + " more.";
            break;
        }
        text += "\n" + result.address + " (" + result.error + ")";
    }
    return text;
}

Message exclamation(std::string text, const std::string& caption) {
    return {std::move(text), caption, MessageIcon::Exclamation, MessageButtons::Ok};
}

} // namespace

Message downloadFinishedMessage(const std::vector<DownloadResult>& results,
                                const std::string& caption) {
    // An empty result list means nothing was found to fetch, not that every download failed.
    if (results.empty())
        return exclamation(std::string(kNoImagesFound), caption);
    // The saved count is always stated, even when it is zero, before the failure and cancellation
    // sections.
    std::string text = std::to_string(countOf(results, DownloadState::Saved)) +
                       " Image(s) are downloaded successfully.";
    if (const auto failed = countOf(results, DownloadState::Failed); failed > 0)
        text += failureList(results, failed);
    if (const auto cancelled = countOf(results, DownloadState::Cancelled); cancelled > 0)
        text += "\n\nThe download was cancelled: " + std::to_string(cancelled) +
                " Image(s) were not downloaded.";
    return exclamation(std::move(text), caption);
}

Message pageNotLoadedMessage(const std::string& caption) {
    return exclamation("The page did not finish loading, so no images were downloaded. "
                       "Try again when the page is complete.",
                       caption);
}

Message pageNotReadMessage(const std::string& reason, const std::string& caption) {
    return exclamation("The page could not be read, so no images were downloaded.\n\n" + reason,
                       caption);
}

} // namespace brisklet
