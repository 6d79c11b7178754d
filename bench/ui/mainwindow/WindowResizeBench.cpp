// Resizing the main window while it shows the gallery of a 1,000-entry album: each step from
// the new size asked until the window's controls are laid out and painted and the page in
// the preview pane has laid its 2,000 pictures out at the pane's new width. Median of the
// steps; baseline, in the same run: the same steps on a bare view showing the same gallery,
// and on a bare view showing one line of text, the least any page of the engine takes.
// Each step is checked (the pane took the room, the page took the pane's width) before the
// figure counts. Goal: within one 16 ms frame.
#include "GalleryWindowKit.h"
#include "bench/support/BenchResult.h"
#include "platform/webengine/BrowserPane.h"
#include "platform/webengine/GeneratedPageScheme.h"
#include "ui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRadioButton>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <vector>

using namespace brisklet;

namespace {

constexpr int kEntries = 1000;

// Reading the page's height makes it lay out at its present width first.
int laidOutWidth(QWebEngineView& view) {
    return bench::evaluate(*view.page(),
                           QStringLiteral("document.body.scrollHeight > 0 ? innerWidth : 0"))
        .toInt();
}

// One step: the new size, the widgets laid out and painted, the page laid out at the view's
// width. Returns milliseconds.
double resizeStep(QWidget& window, QWebEngineView& view, QSize size) {
    QElapsedTimer clock;
    clock.start();
    window.resize(size);
    window.repaint();
    for (int polls = 0; laidOutWidth(view) != view.width(); ++polls)
        if (polls > 1000)
            bench::failCheck("the page never took the view's width of " +
                             std::to_string(view.width()));
    return clock.nsecsElapsed() / 1e6;
}

// Growing and shrinking by a few pixels at a time, as dragging a window's corner does.
std::vector<QSize> dragSteps() {
    std::vector<QSize> steps;
    for (int i = 0; i <= 30; ++i)
        steps.emplace_back(700 + 9 * i, 600 + 4 * i);
    for (int i = 30; i >= 0; --i)
        steps.emplace_back(700 + 9 * i, 600 + 4 * i);
    return steps;
}

void waitForGallery(QWebEngineView& view) {
    bench::waitForPage(view, bench::kGalleryPath);
    const int pictures =
        bench::evaluate(*view.page(), QStringLiteral("document.images.length")).toInt();
    if (view.url().path() != bench::kGalleryPath || pictures != 2 * kEntries)
        bench::failCheck(view.url().toString().toStdString() + ": the gallery shows " +
                         std::to_string(pictures) + " pictures, not " +
                         std::to_string(2 * kEntries));
}

} // namespace

int main(int argc, char** argv) {
    webengine::GeneratedPageScheme::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);

    bench::GalleryProgram program;
    AppState& state = program.state;
    bench::NoMessages messages;
    bench::FixedChoice choice;
    choice.album = bench::createAlbum(*state.database, "Resized");
    bench::fillAlbum(*state.database, choice.album, kEntries);
    const auto opened = bench::openGalleryWindow(state, messages, choice);
    ui::MainWindow& window = *opened;
    webengine::BrowserPane& pane = bench::previewPane(window);
    window.findChild<QRadioButton*>(QStringLiteral("albumOption"))->click();
    waitForGallery(pane);

    QWebEngineView bare;
    bare.show();
    // The same gallery, as the site gave it to the window.
    const QString gallery =
        bench::evaluate(*pane.page(), QStringLiteral("document.documentElement.outerHTML"))
            .toString();
    bare.setHtml(gallery, pane.url());
    QEventLoop loaded;
    QObject::connect(&bare, &QWebEngineView::loadFinished, &loaded, &QEventLoop::quit);
    loaded.exec();
    if (bench::evaluate(*bare.page(), QStringLiteral("document.images.length")).toInt() !=
        2 * kEntries)
        bench::failCheck("the bare view does not show the same gallery");

    // What any view of this engine takes for a step, whatever it shows: one line of text.
    QWebEngineView floor;
    floor.show();
    floor.setHtml(QStringLiteral("<!DOCTYPE html><html><body><p>Resized</p></body></html>"));
    QObject::connect(&floor, &QWebEngineView::loadFinished, &loaded, &QEventLoop::quit);
    loaded.exec();
    if (bench::evaluate(*floor.page(), QStringLiteral("document.body.innerText")).toString() !=
        QStringLiteral("Resized"))
        bench::failCheck("the bare view of one line does not show it");

    std::vector<double> ours, baseline, engineFloor;
    const QSize frame = window.size() - pane.size();
    for (const QSize& size : dragSteps()) {
        ours.push_back(resizeStep(window, pane, size));
        if (pane.size() != size - frame)
            bench::failCheck("the preview pane did not take the room the window gained");
        baseline.push_back(resizeStep(bare, bare, size - frame));
        engineFloor.push_back(resizeStep(floor, floor, size - frame));
    }
    const double a = bench::median(ours), b = bench::median(baseline);
    bench::printResult(
        {"Main window resize step, gallery of 1,000 entries shown", bench::milliseconds(a),
         "bare view " + bench::milliseconds(b) +
             " (one line of text: " + bench::milliseconds(bench::median(engineFloor)) + ")",
         bench::times(a / b), "< 16 ms (median)", a < 16.0});
    return 0;
}
