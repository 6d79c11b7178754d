#include "PageImagesEntryKit.h"

#include "pages/BrowserPageLookup.h"
#include "pages/PageName.h"
#include "platform/DocumentSnapshotJson.h"
#include "platform/RemoteBrowserPages.h"
#include "support/NativeHost.h"

#include <QFile>
#include <QTest>
#include <algorithm>
#include <sys/stat.h>

namespace brisklet::test {
namespace {

QString text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

BrowserUserHome::BrowserUserHome(std::filesystem::path folder, std::string display)
    : m_folder(std::move(folder)), m_display(std::move(display)) {
    for (const auto& each : {m_folder / "home", configHome(), runtimeFolder(), m_folder / "tmp"})
        std::filesystem::create_directories(each);
    // Only the owner may enter the runtime folder; snapshotHandedOver relies on snapshot files
    // sitting directly inside this private folder.
    std::filesystem::permissions(runtimeFolder(), std::filesystem::perms::owner_all);
}

QProcessEnvironment BrowserUserHome::environment() const {
    // Starting from the system environment keeps PATH and the like for the browser; only the
    // variables below are redirected into the test folder.
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), text(m_folder / "home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), text(configHome()));
    // The GL driver finds its shader cache by the account's home, not by HOME.
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), text(m_folder / "cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), text(runtimeFolder()));
    environment.insert(QStringLiteral("TMPDIR"), text(m_folder / "tmp"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(m_display));
    return environment;
}

std::string pageLoadedAs(const std::string& title, const std::string& body) {
    // The title stays "loading" until onload fires, after the pictures have loaded, so waiting for
    // a window with `title` waits for the whole page. `title` is pasted inside single quotes
    // unescaped, so it must not contain one.
    return "<html><head><title>loading</title></head><body onload=\"document.title='" + title +
           "'\">" + body + "</body></html>";
}

void putPageOfSixPictures(LoopbackSite& site) {
    std::string pictures;
    // Each picture gets its own size, so a swap shows in the comparison: i=0 gives /six/0.gif from
    // pictureOfSize(1000) shown at 40x30, and i=5 gives /six/5.gif from pictureOfSize(3500) shown
    // at 90x55.
    for (int i = 0; i < 6; ++i) {
        const std::string path = "/six/" + std::to_string(i) + ".gif";
        site.put(path, "image/gif", pictureOfSize(1000 + 500 * i));
        pictures += "<img src=\"" + path + "\" width=" + std::to_string(40 + 10 * i) +
                    " height=" + std::to_string(30 + 5 * i) + ">";
    }
    site.put("/six.html", "text/html",
             pageLoadedAs("Six pictures loaded", "<h1>Six</h1>" + pictures));
}

void putPageWithFrames(LoopbackSite& site, LoopbackSite& otherSite) {
    site.put("/frame/a.gif", "image/gif", pictureOfSize(700));
    site.put("/frame/b.gif", "image/gif", pictureOfSize(900));
    site.put("/frame/c.gif", "image/gif", pictureOfSize(1100));
    otherSite.put("/elsewhere.gif", "image/gif", pictureOfSize(1300));
    site.put("/frame.html", "text/html",
             pageLoadedAs("Frame", "<img src=\"/frame/c.gif\" width=20 height=20>"));
    otherSite.put("/other.html", "text/html", "<img src=\"/elsewhere.gif\" width=20 height=20>");
    // The other site by another name, so that it is another origin however ports count.
    std::string other = otherSite.url("/other.html");
    other.replace(other.find("127.0.0.1"), 9, "localhost");
    site.put(
        "/frames.html", "text/html",
        pageLoadedAs("Frames loaded", "<img src=\"/frame/a.gif\" width=30 height=30>"
                                      "<iframe src=\"/frame.html\" width=60 height=60></iframe>"
                                      "<iframe src=\"" +
                                          other +
                                          "\" width=60 height=60></iframe>"
                                          "<img src=\"/frame/b.gif\" width=30 height=30>"));
}

std::string describe(const Result<DocumentSnapshot>& snapshot) {
    // A failed result is described by its error text alone.
    if (!snapshot)
        return snapshot.error().description;
    std::string out = snapshot->url + " all=" + std::to_string(snapshot->allLength);
    for (const auto& picture : snapshot->images)
        out += "\n  " + picture.src + " " + std::to_string(picture.width) + "x" +
               std::to_string(picture.height) + " " +
               (picture.fileSize ? std::to_string(*picture.fileSize) : "?") +
               (picture.failedToLoad ? " failed" : "");
    return out;
}

Result<DocumentSnapshot> snapshotHandedOver(const std::string& line, const std::string& page,
                                            const std::filesystem::path& runtimeFolder) {
    const auto arguments = standInArguments(line);
    if (arguments.size() != 3 || arguments[0] != "--snapshot" || arguments[2] != page + " IV")
        return Error{0, "the stand-in was started with " + line};
    const std::filesystem::path file = arguments[1];
    struct stat status {};
    // lstat does not follow a link, so a symlink fails the regular-file test. The mode is compared
    // with 07777 so that special bits count too; a file with mode 0644, for example, is rejected.
    if (file.parent_path() != runtimeFolder || lstat(file.c_str(), &status) != 0 ||
        !S_ISREG(status.st_mode) || (status.st_mode & 07777) != 0600)
        return Error{0, "the snapshot was not handed over in a private file: " + file.string()};
    QFile snapshot(text(file));
    if (!snapshot.open(QIODevice::ReadOnly))
        return Error{0, "the snapshot file cannot be read"};
    return parseDocumentSnapshot(snapshot.readAll());
}

Result<DocumentSnapshot> remoteSnapshot(HeadlessChromium& browser, const std::string& url,
                                        std::size_t pictures) {
    browser.openPage(url);
    RemoteBrowserPages pages(QUrl(QString::fromStdString(browser.endpoint())));
    // The "did not find" message would only describe a page that never turned up; a timeout in the
    // wait is reported below instead.
    Result<DocumentSnapshot> snapshot = Error{0, "the remote reader did not find " + url};
    const bool loaded = QTest::qWaitFor(
        [&] {
            auto targets = pages.targets();
            const auto page =
                targets ? findPageNamed(*targets, pageNameFromUrl(url)) : std::nullopt;
            if (!page)
                return false;
            // The document is read again on each poll, because sizes may still be missing while
            // pictures load.
            snapshot = pages.readDocument(*page, PictureSizes::AsThePageGives);
            // Polling stops only when the picture count matches and every picture has a known file
            // size.
            return snapshot && snapshot->images.size() == pictures &&
                   std::ranges::all_of(snapshot->images,
                                       [](const auto& p) { return p.fileSize.has_value(); });
        },
        30000);
    return loaded ? snapshot : Error{0, "the remote reader's page did not load: " + url};
}

Result<DocumentSnapshot> remoteSnapshotWithOwnFrame(HeadlessChromium& browser,
                                                    const LoopbackSite& site) {
    // The page's own snapshot counts only its two pictures, a.gif and b.gif; the same-origin
    // frame's c.gif comes from a separate read of /frame.html.
    auto page = remoteSnapshot(browser, site.url("/frames.html"), 2);
    const auto frame = remoteSnapshot(browser, site.url("/frame.html"), 1);
    if (!page || !frame)
        return Error{0, describe(page) + "\n" + describe(frame)};
    // Frame pictures go after the page's, and the lengths add up, matching the joined snapshot the
    // entry hands over.
    page->images.insert(page->images.end(), frame->images.begin(), frame->images.end());
    page->allLength += frame->allLength;
    return page;
}

} // namespace brisklet::test
