/*
 * Carries out the pictures command. It reads the page's document, taking the copy the user's
 * browser already shows over loading the page out of sight. It then fills in unknown natural
 * sizes, reports and drops the pictures the size filter cannot judge, and either lists the rest on
 * `out` or downloads them into a folder. readPage picks the source, saveAll drives the downloader
 * inside a local event loop, and runPictures turns each outcome into exit status 0 or 1.
 */
#include "PicturesRun.h"

#include "HiddenPageReader.h"
#include "common/Application.h"
#include "downloads/DownloadReport.h"
#include "pages/BrowserPageLookup.h"
#include "pages/PageName.h"
#include "pages/PictureListing.h"
#include "platform/BoundedWait.h"
#include "platform/LinkedPageAddress.h"
#include "platform/RemoteBrowserPages.h"
#include "platform/network/PictureDownloader.h"
#include "platform/network/PictureHeaderReader.h"
#include "startup/CommandOptions.h"

#include <QDir>
#include <algorithm>
#include <chrono>
#include <ostream>
#include <unistd.h>

namespace brisklet::pictures {
namespace {

// Thirty seconds, handed to readHiddenPage as the bound for loading the page and for reading it.
constexpr std::chrono::milliseconds kPageWait{30000};

// The page as the user's browser shows it, when it does.
std::optional<Result<DocumentSnapshot>> readBrowserPage(const std::string& address,
                                                        const QUrl& endpoint) {
    RemoteBrowserPages browser(endpoint);
    // A missing target list, or no target showing the page, gives none, so readPage loads the page
    // itself; a failed read of a page that was found comes back as its error, with no fallback.
    const auto targets = browser.targets();
    if (!targets)
        return std::nullopt;
    // Targets are matched by the name pageNameFromUrl gives the address, not by the address text
    // itself.
    std::string name = pageNameFromUrl(address);
    const auto page = findPageShowing(*targets, name);
    if (!page)
        return std::nullopt;
    return browser.readDocument(*page, PictureSizes::AsThePageGives);
}

Result<DocumentSnapshot> readPage(const std::string& address, const QUrl& endpoint) {
    if (auto shown = readBrowserPage(address, endpoint))
        return std::move(*shown);
    // Only a page loaded out of sight has its scheme checked: a page the browser already shows is
    // read whatever its scheme.
    const QUrl url = linkedPageAddress(address);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("file"))
        return Error{0, "Only http, https and file pages can be read, not " + address + "."};
    return readHiddenPage(url, kPageWait);
}

bool saveAll(const std::vector<HarvestedPicture>& pictures, const std::string& folder,
             std::ostream& out, std::ostream& err) {
    const QString target = QString::fromStdString(folder);
    if (!QDir(target).exists()) {
        err << "Brisklet: the folder " << folder << " does not exist." << std::endl;
        return false;
    }
    std::vector<std::string> addresses;
    for (const auto& picture : pictures)
        addresses.push_back(picture.address);
    PictureDownloader downloader;
    // The test is on the process's standard error, not on `err`: progress rewrites one line with
    // carriage returns, which only makes sense on a terminal.
    if (::isatty(STDERR_FILENO)) {
        QObject::connect(&downloader, &PictureDownloader::progressed, [&err](int done, int total) {
            err << "\r" << done << " of " << total << " pictures" << std::flush;
        });
    }
    // Every download ends by its own limits; the loop runs until the last one has.
    QEventLoop loop;
    QObject::connect(&downloader, &PictureDownloader::finished, &loop, &QEventLoop::quit);
    downloader.start(target, planDownloadsInto(target, addresses));
    // If the downloader is no longer running once start() returns, its finished signal has already
    // gone, and exec() would wait with nothing left to quit it.
    if (downloader.isRunning())
        loop.exec();
    // Ends the line that the progress output kept rewriting, so the report starts on a fresh line.
    if (::isatty(STDERR_FILENO))
        err << std::endl;
    out << downloadFinishedMessage(downloader.results(), std::string(kApplicationTitle)).text
        << std::endl;
    // Succeeds only when every result is Saved; an empty list of results counts as success.
    return std::all_of(downloader.results().begin(), downloader.results().end(),
                       [](const DownloadResult& r) { return r.state == DownloadState::Saved; });
}

// Pictures a size bound left out for want of their size are never dropped unsaid.
void sayUnjudged(std::size_t count, std::ostream& err) {
    if (count == 0)
        return;
    // With a count of 1 this prints "Brisklet: 1 picture whose size could not be read was left
    // out; run without --min-width and --min-height to list it."
    err << "Brisklet: " << count
        << (count == 1 ? " picture whose size could not be read was"
                       : " pictures whose size could not be read were")
        << " left out; run without --min-width and --min-height to list "
        << (count == 1 ? "it." : "them.") << std::endl;
}

} // namespace

int runPictures(const PicturesRequest& request, const QUrl& endpoint, std::ostream& out,
                std::ostream& err) {
    // Any failure to read the page, from the browser or out of sight, ends with status 1 and its
    // description on err.
    auto page = readPage(request.address, endpoint);
    if (!page) {
        err << "Brisklet: " << page.error().description << std::endl;
        return 1;
    }
    std::vector<HarvestedPicture> pictures = std::move(page->candidates);
    // Headers fill in natural sizes before the filter runs, so fewer pictures stay unjudged; the
    // ones still unknown are counted before filteredPictures drops them.
    readUnknownNaturalSizes(pictures);
    sayUnjudged(unjudgedCount(pictures, request.filter), err);
    pictures = filteredPictures(pictures, request.filter);
    // With a folder the pictures are saved, not listed, and the status is 1 unless every one was
    // saved.
    if (request.downloadFolder)
        return saveAll(pictures, *request.downloadFolder, out, err) ? 0 : 1;
    for (const auto& picture : pictures)
        out << (request.json ? pictureJsonLine(picture) : pictureLine(picture)) << '\n';
    out.flush();
    return 0;
}

} // namespace brisklet::pictures
