// Albums of 1,000 and 10,000 entries: from the album chosen ("Select Picture") to its gallery
// loaded in the preview pane with every picture element present, the 1.5 s pause left out.
// Baseline, in the same run: a bare view posting the same form to the same site and loading
// the answer. Each gallery is checked (HTTP 200, two pictures per entry in album order) before
// its figure counts.
#include "GalleryWindowKit.h"
#include "bench/support/BenchResult.h"
#include "platform/webengine/BrowserPane.h"
#include "platform/webengine/GeneratedPageScheme.h"
#include "ui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRadioButton>
#include <QTimer>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <vector>

using namespace brisklet;

namespace {

// An odd count, so median returns the middle run (the 5th of 9).
constexpr int kRuns = 9;

// The gallery shows each address twice (thumbnail, full view), in album order, and nothing else.
void checkGallery(QWebEngineView& view, const std::vector<std::string>& addresses,
                  const char* who) {
    // Collects the src attribute of every image in document order as JSON. If evaluate times out,
    // the result is an empty array, which then fails the count check.
    const QJsonArray sources =
        QJsonDocument::fromJson(
            bench::evaluate(*view.page(), QStringLiteral("JSON.stringify([...document.images]"
                                                         ".map(i => i.getAttribute('src')))"))
                .toString()
                .toUtf8())
            .array();
    // For example, an album of 1,000 entries needs exactly 2,000 images.
    if (sources.size() != static_cast<qsizetype>(2 * addresses.size()))
        bench::failCheck(std::string(who) + ": the gallery holds " +
                         std::to_string(sources.size()) + " pictures, not two for each of " +
                         std::to_string(addresses.size()) + " entries");
    // Images 2i and 2i+1 must both carry address i, for example images 0 and 1 carry the first
    // entry.
    for (std::size_t i = 0; i < addresses.size(); ++i)
        for (std::size_t copy : {2 * i, 2 * i + 1})
            if (sources[static_cast<qsizetype>(copy)].toString().toStdString() != addresses[i])
                bench::failCheck(std::string(who) + ": picture " + std::to_string(copy) +
                                 " is not entry " + std::to_string(i) + " of the album");
}

// Joins the addresses with commas into one value and percent-encodes it, so the commas travel as
// %2C inside a single `websites` field.
QByteArray galleryForm(const std::vector<std::string>& addresses) {
    QByteArray list;
    for (const auto& address : addresses)
        list += (list.isEmpty() ? "" : ",") + QByteArray::fromStdString(address);
    return "websites=" + list.toPercentEncoding();
}

// The site itself must answer the form with 200: an error page loads too.
void checkSiteAnswers(const QUrl& gallery, const QByteArray& form) {
    // The post is bounded at 60 s; after a timeout the status reads 0 and the check fails.
    QNetworkAccessManager network;
    QNetworkRequest request(gallery);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply* reply = network.post(request, form);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        bench::failCheck("the site answered the gallery form of " + std::to_string(form.size()) +
                         " bytes with HTTP " + std::to_string(status));
}

void measure(ui::MainWindow& window, bench::FixedChoice& choice, QWebEngineView& bare,
             const std::string& webSiteUrl, const albumdb::Album& album,
             const std::vector<std::string>& addresses) {
    const QUrl gallery(QString::fromStdString(webSiteUrl) +
                       QStringLiteral("/ImagesPage.php?title=") +
                       QString::fromStdString(album.name));
    // The form and the request are built once and reused by every run of both sides, so both post
    // the same bytes.
    const QByteArray form = galleryForm(addresses);
    checkSiteAnswers(gallery, form);
    QWebEngineHttpRequest post(gallery, QWebEngineHttpRequest::Post);
    post.setHeader("Content-Type", "application/x-www-form-urlencoded");
    post.setPostData(form);

    // The window's chooser answers the next click with this album.
    choice.album = album;
    auto* option = window.findChild<QRadioButton*>(QStringLiteral("albumOption"));
    std::vector<double> ours, baseline;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        option->click();
        // The wait ends only on the gallery path, so any page that loads before it does not stop
        // the clock.
        if (!bench::waitForPage(bench::previewPane(window), bench::kGalleryPath))
            bench::failCheck("the window's gallery did not load");
        ours.push_back(clock.nsecsElapsed() / 1e6);
        checkGallery(bench::previewPane(window), addresses, "window");

        clock.restart();
        bare.load(post);
        if (!bench::waitForPage(bare, bench::kGalleryPath))
            bench::failCheck("the bare view's gallery did not load");
        baseline.push_back(clock.nsecsElapsed() / 1e6);
        checkGallery(bare, addresses, "bare view");
    }
    // Medians of the runs for the window (a) and the bare view (b); a/b is the ratio the goal is
    // judged by.
    const double a = bench::median(ours), b = bench::median(baseline);
    const bool underASecond = a < 1000;
    const bool nearBare = a / b <= 1.5;
    // The goal of 1.5 times a bare view holds from 10,000 entries on; smaller albums answer
    // only to the second.
    const bool large = addresses.size() >= 10000;
    // The 1.5x goal is shown and required only for the large album; every album must stay under a
    // second.
    bench::printResult({"Album gallery of " + std::to_string(addresses.size()) +
                            " entries, \"Select Picture\" to loaded",
                        bench::milliseconds(a), "bare view " + bench::milliseconds(b),
                        bench::times(a / b), large ? "< 1000 ms, <= 1.5x" : "< 1000 ms",
                        underASecond && (!large || nearBare)});
}

} // namespace

int main(int argc, char** argv) {
    // Both happen before the QApplication is built; Qt requires AA_ShareOpenGLContexts to be set
    // before then.
    webengine::GeneratedPageScheme::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);

    bench::GalleryProgram program;
    AppState& state = program.state;
    bench::NoMessages messages;
    bench::FixedChoice choice;
    const auto window = bench::openGalleryWindow(state, messages, choice);
    QWebEngineView bare;
    // The bare view gets the preview pane's size, so both lay out the gallery at the same width.
    bare.resize(bench::previewPane(*window).size());
    bare.show();

    // Both albums go into the same database, and fillAlbum puts the entry count in each address,
    // so the two albums' addresses differ.
    for (const int entries : {1000, 10000}) {
        const albumdb::Album album =
            bench::createAlbum(*state.database, "Album of " + std::to_string(entries));
        measure(*window, choice, bare, state.webSiteUrl, album,
                bench::fillAlbum(*state.database, album, entries));
    }
    return 0;
}
