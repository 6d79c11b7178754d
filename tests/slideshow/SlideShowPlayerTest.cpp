/*
 * Loads pages from writeSlideShowPage into a Qt WebEngine view and drives the player through
 * JavaScript. Stepping, starting and stopping, zoom, transitions, fitting, the toolbar, the
 * position readout, interval choice and reports to the host window are all exercised this way.
 * init builds a fresh view and page for each test and injects the instruments script at document
 * creation. Those instruments record each stage address, every pending show step and window errors
 * before the page's own scripts run. open writes the page to the temporary folder, pins the
 * display time and waits for the load. evaluate and evaluateJson then run script synchronously
 * through a nested event loop. Any extra injected script must be inserted before open.
 */
#include "slideshow/SlideShowPage.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <fstream>

using brisklet::slideshow::writeSlideShowPage;

namespace {

// Watches the page from before its own scripts run: the stage's addresses in turn, pending
// steps of the show, and errors that reach the window.
const char* instruments = R"js(
window.shown = [];
window.errors = [];
window.addEventListener("error", function (e) { errors.push(String(e.message)); });
new MutationObserver(function (records) {
    records.forEach(function (r) { if (r.target.name == "stage") shown.push(r.target.src); });
}).observe(document, { subtree: true, attributes: true, attributeFilter: ["src"] });
(function () {
    var steps = {}, set = window.setTimeout, clear = window.clearTimeout;
    window.setTimeout = function (code, delay) {
        var handle = set(function () {
            delete steps[handle];
            if (typeof code == "string") (0, eval)(code); else code();
        }, delay);
        if (String(code).indexOf("runSS(") == 0) steps[handle] = delay;
        return handle;
    };
    window.clearTimeout = function (handle) { delete steps[handle]; return clear(handle); };
    window.pendingSteps = function () { return Object.keys(steps).length; };
    window.pendingDelays = function () { return Object.values(steps); };
})();
)js";

// Stands in for the native reveal filter of engines that have one, recording its calls.
const char* nativeFilter = R"js(
window.nativeCalls = [];
Object.defineProperty(HTMLImageElement.prototype, "filters", {
    configurable: true,
    get: function () {
        if (!this.nativeFilters)
            this.nativeFilters = [{
                transition: 0,
                apply: function () { nativeCalls.push("apply"); },
                play: function (d) { nativeCalls.push("play " + this.transition + " " + d); }
            }];
        return this.nativeFilters;
    },
    set: function () { nativeCalls.push("replaced"); }
});
)js";

// Stands in for the window the page reports to, which remembered an interval of 8 seconds.
const char* listeningWindow = R"js(
window.reports = [];
window.brisklet = { interval: 8, report: function (running, seconds) {
    reports.push([running, seconds]); } };
)js";

// Collects console messages that contain "Uncaught". Several tests require this list to stay
// empty, alongside the window's own error list.
class RecordingPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList uncaught;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        if (message.contains("Uncaught"))
            uncaught << message;
    }
};

// Injected at document creation into the main world, so the script runs before the page's scripts
// and shares their globals. Both the replaced setTimeout and the pinned display depend on this.
QWebEngineScript documentScript(const QString& name, const char* source) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(QString::fromUtf8(source));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    return script;
}

// The picture's file address as a string. Stage src values read back from the page are compared
// against these strings.
std::string fileAddress(const QString& path) {
    return QUrl::fromLocalFile(path).toString().toStdString();
}

// A compact JSON array of the texts. The result serves both as data to compare and as JavaScript
// source, since a JSON array is also a valid script expression.
QString jsonList(const std::vector<std::string>& texts) {
    QJsonArray array;
    for (const std::string& text : texts)
        array.append(QString::fromStdString(text));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

class SlideShowPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheSlidesInTurn_data();
    void showsTheSlidesInTurn();
    void stepsWrapAroundAndStopTheShow_data();
    void stepsWrapAroundAndStopTheShow();
    void oneStopEndsTheShowAfterTwoStarts();
    void keysStepStartAndStop();
    void zoomKeepsItsLimits_data();
    void zoomKeepsItsLimits();
    void resetGivesTheStageSize();
    void playsARevealTransitionOnEachChange_data();
    void playsARevealTransitionOnEachChange();
    void usesTheNativeFilterWhereThereIsOne();
    void goesOnPastAPictureThatFailsToLoad();
    void readsOddAddressesBackAndRunsNoScript();
    void showsTheToolbarPictures_data();
    void showsTheToolbarPictures();
    void toolbarPicturesHaveTheirSizes_data();
    void toolbarPicturesHaveTheirSizes();
    void playsAPageBeyondTheMarkupLimit();
    void fitShowsTheWholePictureInItsProportions_data();
    void fitShowsTheWholePictureInItsProportions();
    void fitsByDefaultOnlyWhileFillingTheScreen();
    void zoomAndResetEndFitting();
    void toolbarStaysPutWhilePicturesChangeSize();
    void showsTheSlidesPlace();
    void intervalChoiceTakesEffectAtOnce_data();
    void intervalChoiceTakesEffectAtOnce();
    void reportsTheShowToTheWindow();

private:
    // Writes the page for `addresses` with each picture shown for `display` seconds, loads
    // it from a file in the test's folder and waits until it has loaded.
    bool open(const std::vector<std::string>& addresses, const char* display = "4",
              const QString& programFolder = BRISKLET_PROGRAM_DIR);
    QVariant evaluate(const QString& script);
    QJsonArray evaluateJson(const QString& script);
    // The stage's size, and whether the page scrolls, once the picture on it has loaded.
    QJsonArray stageLayout();

    QTemporaryDir m_folder; // under the system's temporary folder, never in the build's
    // File addresses of three pictures sized 80x60, 100x70 and 120x80, each filled with a
    // different colour.
    std::vector<std::string> m_pictures;
    // Pictures larger than the 900x750 view, one taller and one wider, used by the fitting tests.
    std::string m_portrait;
    std::string m_landscape;
    QWebEngineView* m_view = nullptr;
    RecordingPage* m_page = nullptr;
};

// The three slide pictures grow 20 pixels wide and 10 high per index, so no two slides match in
// size or colour.
void SlideShowPlayerTest::initTestCase() {
    QVERIFY(m_folder.isValid());
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int index = 0; index < 3; ++index) {
        QImage picture(80 + 20 * index, 60 + 10 * index, QImage::Format_RGB32);
        picture.fill(colours[index]);
        const QString path = m_folder.filePath(QStringLiteral("slide%1.png").arg(index));
        QVERIFY(picture.save(path));
        m_pictures.push_back(fileAddress(path));
    }
    const auto picture = [this](int width, int height, const char* name) {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = m_folder.filePath(QLatin1String(name));
        return picture.save(path) ? fileAddress(path) : std::string();
    };
    // 300x1200 overflows the view's height and 2400x300 overflows its width, so fitting must
    // shrink by height in one case and by width in the other.
    m_portrait = picture(300, 1200, "portrait.png");
    m_landscape = picture(2400, 300, "landscape.png");
    QVERIFY(!m_portrait.empty() && !m_landscape.empty());
}

// The page is parented to the view, so deleting the view in cleanup frees both. The instruments
// are in place before any load, and 900x750 is the window the fitting checks measure against.
void SlideShowPlayerTest::init() {
    m_view = new QWebEngineView;
    m_page = new RecordingPage(m_view);
    m_page->scripts().insert(documentScript(QStringLiteral("instruments"), instruments));
    m_view->setPage(m_page);
    m_view->resize(900, 750);
    m_view->show();
}

// The pointers are cleared so nothing left over from one test can reach the deleted view.
void SlideShowPlayerTest::cleanup() {
    delete m_view;
    m_view = nullptr;
    m_page = nullptr;
}

bool SlideShowPlayerTest::open(const std::vector<std::string>& addresses, const char* display,
                               const QString& programFolder) {
    // value() throws if no page is written; every call here passes at least one address.
    const std::string page = writeSlideShowPage(addresses, programFolder.toStdString()).value();
    // The page's script policy runs its scripts only as written, so the time is set from
    // outside: the page's "display = 4;" leaves it as it is.
    const std::string keepDisplay = "Object.defineProperty(window, 'display', {get: () => " +
                                    std::string(display) + ", set: () => {}});";
    // The getter returns the chosen number and the setter ignores writes, so the page's "display =
    // 4;" has no effect and "0.05" makes the show step quickly.
    m_page->scripts().insert(documentScript(QStringLiteral("display"), keepDisplay.c_str()));
    const QString path = m_folder.filePath(QStringLiteral("page.html"));
    // Written in binary so the page's CR LF bytes reach the file unchanged.
    std::ofstream(path.toStdString(), std::ios::binary) << page;

    QEventLoop loop;
    bool loaded = false;
    connect(m_page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
        loaded = ok;
        loop.quit();
    });
    // A load that never finishes ends the loop after 60 s with loaded still false, so open reports
    // failure.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    m_view->load(QUrl::fromLocalFile(path));
    loop.exec();
    return loaded;
}

// runJavaScript is asynchronous. A nested loop waits for the callback for at most 10 s; on timeout
// the result stays an invalid QVariant, which reads as 0, false or empty.
QVariant SlideShowPlayerTest::evaluate(const QString& script) {
    QEventLoop loop;
    QVariant result;
    m_page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

QJsonArray SlideShowPlayerTest::evaluateJson(const QString& script) {
    // Values are stringified in the page, so arrays cross over as JSON text. A result that does
    // not parse as an array comes back as an empty array.
    return QJsonDocument::fromJson(evaluate("JSON.stringify(" + script + ")").toByteArray())
        .array();
}

void SlideShowPlayerTest::showsTheSlidesInTurn_data() {
    QTest::addColumn<int>("slides");
    QTest::addColumn<QList<int>>("order");
    // shown gains an entry on every change to the stage's src, so three slides give 0,1,2,0,1 and
    // one slide gives the same picture each time.
    QTest::newRow("three slides") << 3 << QList<int>{0, 1, 2, 0, 1};
    QTest::newRow("two slides") << 2 << QList<int>{0, 1, 0};
    QTest::newRow("one slide") << 1 << QList<int>{0, 0, 0};
}

void SlideShowPlayerTest::showsTheSlidesInTurn() {
    QFETCH(int, slides);
    QFETCH(QList<int>, order);
    const std::vector<std::string> addresses(m_pictures.begin(), m_pictures.begin() + slides);
    QVERIFY(open(addresses, "0.05"));

    // Waits up to 20 s for enough changes, then stops the show so shown stops growing before it is
    // read.
    QTRY_VERIFY_WITH_TIMEOUT(evaluate("shown.length").toInt() >= order.size(), 20000);
    evaluate("stopSS()");
    const QJsonArray shown = evaluateJson("shown");
    for (int step = 0; step < order.size(); ++step)
        QCOMPARE(shown[step].toString().toStdString(), addresses[order[step]]);
}

void SlideShowPlayerTest::stepsWrapAroundAndStopTheShow_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("to");
    QTest::newRow("previous from the first") << 0 << "prevSS()" << 2;
    QTest::newRow("next from the last") << 2 << "nextSS()" << 0;
    QTest::newRow("next in the middle") << 1 << "nextSS()" << 2;
    QTest::newRow("previous in the middle") << 1 << "prevSS()" << 0;
}

void SlideShowPlayerTest::stepsWrapAroundAndStopTheShow() {
    QFETCH(int, from);
    QFETCH(QString, step);
    QFETCH(int, to);
    QVERIFY(open(m_pictures));

    // Selects a slide, starts the show, then steps. The three values returned are the slide number
    // (the hidden field's text times 1), the stage address and the pending runSS steps. A step
    // must wrap at either end and also stop the show, leaving no step pending.
    const QJsonArray state = evaluateJson(QStringLiteral("(function () {"
                                                         "  selected(%1); startSS(); %2;"
                                                         "  return [f.currSlide.value * 1,"
                                                         "    document.images.stage.src,"
                                                         "    pendingSteps()];"
                                                         "})()")
                                              .arg(from)
                                              .arg(step));

    QCOMPARE(state[0].toInt(), to);
    QCOMPARE(state[1].toString().toStdString(), m_pictures[to]);
    QCOMPARE(state[2].toInt(), 0);
}

void SlideShowPlayerTest::oneStopEndsTheShowAfterTwoStarts() {
    QVERIFY(open(m_pictures));

    // Starting twice leaves a single pending step, not two, so one stop is enough to clear it.
    QCOMPARE(evaluate("startSS(); startSS(); pendingSteps()").toInt(), 1);
    QCOMPARE(evaluate("stopSS(); pendingSteps()").toInt(), 0);
}

void SlideShowPlayerTest::keysStepStartAndStop() {
    QVERIFY(open(m_pictures));
    // Key presses reach the page only once the window is shown. focusProxy is the widget that
    // receives input for the web view.
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    evaluate("selected(1)");
    QWidget* input = m_view->focusProxy();
    QVERIFY(input);

    // Right moves to the next slide and Left to the previous one, and neither starts the show.
    // Space then starts it and a second Space stops it.
    QTest::keyClick(input, Qt::Key_Right);
    QTRY_COMPARE(evaluate("f.currSlide.value * 1").toInt(), 2);
    QTest::keyClick(input, Qt::Key_Left);
    QTRY_COMPARE(evaluate("f.currSlide.value * 1").toInt(), 1);
    QCOMPARE(evaluate("pendingSteps()").toInt(), 0);

    QTest::keyClick(input, Qt::Key_Space);
    QTRY_COMPARE(evaluate("pendingSteps()").toInt(), 1);
    QTest::keyClick(input, Qt::Key_Space);
    QTRY_COMPARE(evaluate("pendingSteps()").toInt(), 0);
}

void SlideShowPlayerTest::zoomKeepsItsLimits_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("after");
    // zoomIn(40, 30) takes 40 from the width and 30 from the height: 60x40 becomes 20x10, and
    // 40x30 becomes 0x0.
    QTest::newRow("shrink") << "zoomIn(40, 30)" << QSize(60, 40) << QSize(20, 10);
    QTest::newRow("shrink to nothing") << "zoomIn(40, 30)" << QSize(40, 30) << QSize(0, 0);
    QTest::newRow("no shrink below nothing") << "zoomIn(40, 30)" << QSize(20, 10) << QSize(20, 10);
    // 90x20 would give a height of -10, so neither side changes; one side going below zero blocks
    // the whole change.
    QTest::newRow("height would go below") << "zoomIn(40, 30)" << QSize(90, 20) << QSize(90, 20);
    QTest::newRow("toolbar shrink") << "zoomIn(zW, zH)" << QSize(60, 40) << QSize(20, 10);
    QTest::newRow("toolbar grow") << "zoomOut(zW, zH)" << QSize(60, 40) << QSize(100, 70);
    QTest::newRow("grow from nothing") << "zoomOut(40, 30)" << QSize(0, 0) << QSize(40, 30);
    QTest::newRow("zoom grows") << "zoom(40, 30)" << QSize(60, 40) << QSize(100, 70);
    // zoomOut and zoom grow by the given amounts. zoom with a 0 amount instead resets the stage to
    // oW x oH, which is 600x450.
    QTest::newRow("zoom by 0 resets") << "zoom(0, 30)" << QSize(60, 40) << QSize(600, 450);
}

void SlideShowPlayerTest::zoomKeepsItsLimits() {
    QFETCH(QString, call);
    QFETCH(QSize, before);
    QFETCH(QSize, after);
    QVERIFY(open(m_pictures));

    const QJsonArray size = evaluateJson(QStringLiteral("(function () {"
                                                        "  var s = document.images.stage;"
                                                        "  s.width = %1; s.height = %2; %3;"
                                                        "  return [s.width, s.height];"
                                                        "})()")
                                             .arg(before.width())
                                             .arg(before.height())
                                             .arg(call));

    QCOMPARE(QSize(size[0].toInt(), size[1].toInt()), after);
}

void SlideShowPlayerTest::resetGivesTheStageSize() {
    QVERIFY(open(m_pictures));

    // resetZoom returns the stage to 600x450 from any starting size: as loaded, after two zoomOut
    // calls, and after an odd 7x300.
    const QJsonArray sizes = evaluateJson("(function () {"
                                          "  var s = document.images.stage, sizes = [];"
                                          "  resetZoom(); sizes.push([s.width, s.height]);"
                                          "  zoomOut(zW, zH); zoomOut(zW, zH); resetZoom();"
                                          "  sizes.push([s.width, s.height]);"
                                          "  s.width = 7; s.height = 300; resetZoom();"
                                          "  sizes.push([s.width, s.height]);"
                                          "  return sizes;"
                                          "})()");

    QCOMPARE(sizes.size(), 3);
    for (const QJsonValue& size : sizes)
        QCOMPARE(size.toArray(), (QJsonArray{600, 450}));
}

void SlideShowPlayerTest::playsARevealTransitionOnEachChange_data() {
    QTest::addColumn<int>("effect");
    // Runs every effect number from 0 to 23, the range the page's own settings comment gives.
    for (int effect = 0; effect <= 23; ++effect)
        QTest::addRow("effect %d", effect) << effect;
}

void SlideShowPlayerTest::playsARevealTransitionOnEachChange() {
    QFETCH(int, effect);
    QVERIFY(open(m_pictures));

    // After one step, the stage must have one animation, and filters[0].status must be 2. The
    // duration must be 1500 ms, which is the page's duration of 1.5 seconds. The first and last
    // keyframes must be different polygon clip paths, and the stage must be visible.
    const QJsonArray played =
        evaluateJson(QStringLiteral("(function () {"
                                    "  effect = %1; nextSS();"
                                    "  var s = document.images.stage, a = s.getAnimations();"
                                    "  var frames = a.length ? a[0].effect.getKeyframes() : [];"
                                    "  return [a.length, s.filters[0].status,"
                                    "    a.length ? a[0].effect.getTiming().duration : 0,"
                                    "    frames.length ? frames[0].clipPath : '',"
                                    "    frames.length ? frames[frames.length - 1].clipPath : '',"
                                    "    s.style.visibility];"
                                    "})()")
                         .arg(effect));

    QCOMPARE(played[0].toInt(), 1);
    QCOMPARE(played[1].toInt(), 2); // playing
    QCOMPARE(played[2].toDouble(), 1500.0);
    QVERIFY(played[3].toString().startsWith("polygon("));
    QVERIFY(played[3].toString() != played[4].toString());
    QCOMPARE(played[5].toString(), QStringLiteral("visible"));
}

void SlideShowPlayerTest::usesTheNativeFilterWhereThereIsOne() {
    // Inserted before open so that the filters property already exists when the player first looks
    // for it.
    m_page->scripts().insert(documentScript(QStringLiteral("native filter"), nativeFilter));
    QVERIFY(open(m_pictures));

    const QJsonArray calls = evaluateJson("(function () {"
                                          "  nativeCalls = []; nextSS();"
                                          "  return nativeCalls.concat("
                                          "    [document.images.stage.getAnimations().length]);"
                                          "})()");

    // The page must call apply and then play with transition 23 and duration 1.5 seconds. It must
    // start no web animation of its own and never assign filters, since that would record
    // "replaced".
    QCOMPARE(calls, (QJsonArray{"apply", "play 23 1.5", 0}));
}

void SlideShowPlayerTest::goesOnPastAPictureThatFailsToLoad() {
    // The middle address names no file. The show must still pass through it and wrap to the first
    // picture, with no window error and no uncaught console message.
    const std::vector<std::string> addresses = {
        m_pictures[0], fileAddress(m_folder.filePath("missing.png")), m_pictures[2]};
    QVERIFY(open(addresses, "0.05"));

    QTRY_VERIFY_WITH_TIMEOUT(evaluate("shown.length").toInt() >= 4, 20000);
    evaluate("stopSS()");

    const QJsonArray shown = evaluateJson("shown.slice(0, 4)");
    QCOMPARE(shown,
             QJsonArray::fromStringList(
                 {QString::fromStdString(addresses[0]), QString::fromStdString(addresses[1]),
                  QString::fromStdString(addresses[2]), QString::fromStdString(addresses[0])}));
    QCOMPARE(evaluateJson("errors"), QJsonArray());
    QCOMPARE(m_page->uncaught, QStringList());
}

void SlideShowPlayerTest::readsOddAddressesBackAndRunsNoScript() {
    // Addresses with quotes, backslashes, script end and comment-open sequences, a sequence that
    // tries to close the entry and run code, line breaks, and non-ASCII bytes ending in a line
    // separator.
    const std::vector<std::string> addresses = {
        m_pictures[0] + "?q=\"quoted\"",
        m_pictures[1] + "?back\\slash\\\"",
        "http://x.test/</script><script>window.ran = 1;</script>.jpg",
        "http://x.test/<!--<script>window.ran = 2;//.jpg",
        "http://x.test/\"];window.ran = 3;//",
        "http://x.test/line\r\nbreak\n.jpg",
        "http://x.test/caf\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac\xe2\x80\xa8.jpg"};
    QVERIFY(open(addresses));

    const QString wanted = jsonList(addresses);
    // SLIDES must hand back exactly the addresses that were written in.
    QCOMPARE(evaluateJson("SLIDES.map(function (e) { return e[0]; })"),
             QJsonDocument::fromJson(wanted.toUtf8()).array());
    // Each preloaded src is compared with the src a fresh Image gets for the same text, so the
    // browser normalises both sides the same way.
    QCOMPARE(evaluateJson("S.map(function (p) { return p.src; })"),
             evaluateJson(wanted + ".map(function (a) {"
                                   "  var p = new Image(); p.src = a; return p.src; })"));
    // Had any injected code run, it would have set window.ran to 1, 2 or 3. startSS must still be
    // defined, which shows the script element was read through to its end.
    QCOMPARE(evaluate("typeof window.ran").toString(), QStringLiteral("undefined"));
    QCOMPARE(evaluate("typeof startSS").toString(), QStringLiteral("function"));
    QCOMPARE(evaluateJson("errors"), QJsonArray());
    QCOMPARE(m_page->uncaught, QStringList());
}

void SlideShowPlayerTest::showsTheToolbarPictures_data() {
    QTest::addColumn<QString>("programFolder");
    QTest::newRow("program folder") << QStringLiteral(BRISKLET_PROGRAM_DIR);
    // The odd folder name tests encoding of &, a space, quotes and #. The %41 checks that an
    // existing percent sequence is not read as an escape, and the ? checks query handling.
    QTest::newRow("odd folder name") << m_folder.filePath(QStringLiteral("b&w \"1\" #2 %41?"));
}

void SlideShowPlayerTest::showsTheToolbarPictures() {
    QFETCH(QString, programFolder);
    const QDir images(QStringLiteral(BRISKLET_PROGRAM_DIR "/Images"));
    // Copying onto an existing file returns false and is ignored. This is what happens in the
    // program folder row, where source and target are the same files.
    QVERIFY(QDir().mkpath(programFolder + "/Images"));
    for (const QString& file : images.entryList(QDir::Files))
        QFile::copy(images.filePath(file), programFolder + "/Images/" + file);
    QVERIFY(open(m_pictures, "4", programFolder));
    const QString toolbar = "Array.prototype.filter.call(document.images, function (p) {"
                            "  return p.name != 'stage'; })";

    // Waits until every picture other than the stage has finished loading, successful or not.
    QTRY_VERIFY(evaluate(toolbar + ".every(function (p) { return p.complete; })").toBool());
    const QJsonArray pictures = evaluateJson(toolbar + ".map(function (p) {"
                                                       "  return [p.src,"
                                                       "    p.naturalWidth, p.naturalHeight]; })");

    // A non-zero natural size shows that the picture was found through its encoded address and
    // decoded. Separators are 5x32 and every other button is 30x32.
    QCOMPARE(pictures.size(), 11);
    for (const QJsonValue& value : pictures) {
        const QJsonArray picture = value.toArray();
        const QString path = QUrl(picture[0].toString()).toLocalFile();
        QVERIFY2(path.startsWith(programFolder + "/Images/tool"), qPrintable(path));
        QCOMPARE(picture[1].toInt(), path.endsWith("toolsep.gif") ? 5 : 30);
        QCOMPARE(picture[2].toInt(), 32);
    }
}

void SlideShowPlayerTest::toolbarPicturesHaveTheirSizes_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    for (const char* button :
         {"toolplay", "toolstop", "toolprev", "toolnext", "toolin", "toolout", "toolreset"})
        QTest::newRow(button) << QString(button) + ".gif" << QSize(30, 32);
    QTest::newRow("toolsep") << "toolsep.gif" << QSize(5, 32);
}

void SlideShowPlayerTest::toolbarPicturesHaveTheirSizes() {
    QFETCH(QString, file);
    QFETCH(QSize, size);

    // Reads the shipped file directly and checks three things: its format, the size in its header,
    // and that a full decode succeeds.
    QImageReader reader(QStringLiteral(BRISKLET_PROGRAM_DIR "/Images/") + file);

    QCOMPARE(reader.format(), QByteArray("gif"));
    QCOMPARE(reader.size(), size);
    QVERIFY(!reader.read().isNull());
}

void SlideShowPlayerTest::playsAPageBeyondTheMarkupLimit() {
    std::vector<std::string> addresses;
    // 100000 rows cycling through the three pictures, which makes the page larger than 2 MiB.
    for (int row = 0; row < 100000; ++row)
        addresses.push_back(m_pictures[row % 3]);
    QVERIFY(writeSlideShowPage(addresses, BRISKLET_PROGRAM_DIR)->size() > 2 * 1024 * 1024);
    QVERIFY(open(addresses, "0.05"));

    // 100000 SLIDES entries plus 100000 preloaded images gives 200000, so the whole script ran.
    QCOMPARE(evaluate("SLIDES.length + S.length").toInt(), 200000);
    QTRY_VERIFY_WITH_TIMEOUT(evaluate("shown.length").toInt() >= 3, 20000);
    // Row 99999 gives 99999 % 8 = 7, the eighth caption.
    QCOMPARE(evaluate("SLIDES[99999][1]").toString(), QStringLiteral("Back middle"));
}

QJsonArray SlideShowPlayerTest::stageLayout() {
    // Loaded means complete with a non-zero natural width, so a failed load keeps the wait going.
    // After 10 s an empty array comes back, and the size checks in the callers catch it.
    const QString loaded = "document.images.stage.complete && document.images.stage.naturalWidth";
    if (!QTest::qWaitFor([&] { return evaluate(loaded).toInt() > 0; }, 10000))
        return {};
    // Eight values in order: shown width and height, natural width and height, the gap below the
    // stage, the gap to its right, whether the page scrolls, and the fit link's aria-pressed text.
    return evaluateJson("(function () {"
                        "  var s = document.images.stage, r = s.getBoundingClientRect();"
                        "  var e = document.scrollingElement;"
                        "  return [s.width, s.height, s.naturalWidth, s.naturalHeight,"
                        "    Math.round(innerHeight - r.bottom),"
                        "    Math.round(document.documentElement.clientWidth - r.right),"
                        "    e.scrollWidth > innerWidth || e.scrollHeight > innerHeight,"
                        "    document.querySelector('a[onclick=\"fitSS()\"]')"
                        "      .getAttribute('aria-pressed')];"
                        "})()");
}

void SlideShowPlayerTest::fitShowsTheWholePictureInItsProportions_data() {
    QTest::addColumn<QString>("which");
    QTest::newRow("portrait") << "portrait";
    QTest::newRow("landscape") << "landscape";
    QTest::newRow("smaller than the window") << "small";
}

// Fitted, the picture keeps its proportions, touches the window's edge on one side, and
// nothing scrolls.
void SlideShowPlayerTest::fitShowsTheWholePictureInItsProportions() {
    QFETCH(QString, which);
    // "small" is the first slide, 80x60, which fitting must enlarge rather than shrink.
    const std::string picture = which == "portrait"    ? m_portrait
                                : which == "landscape" ? m_landscape
                                                       : m_pictures[0];
    QVERIFY(open({picture, m_pictures[1]}));
    evaluate("selected(0); fitSS()");

    const QJsonArray layout = stageLayout();
    QCOMPARE(layout.size(), 8);
    const double width = layout[0].toDouble(), height = layout[1].toDouble();
    const double ratio = layout[2].toDouble() / layout[3].toDouble();
    // Whole-pixel sizes bend the ratio, so the allowed error is ratio*2 divided by the smaller
    // side. A ratio of 8 with a 110-pixel height, for example, allows about 0.145.
    QVERIFY2(std::abs(width / height - ratio) <= ratio * 2 / std::min(width, height),
             qPrintable(QStringLiteral("%1 x %2").arg(width).arg(height)));
    // The bottom or the right edge of the stage meets the window's, less the page's margins.
    const int room = std::min(layout[4].toInt(), layout[5].toInt());
    // The closer edge may fall 8 to 20 pixels short of the window, which leaves room for the
    // page's margins.
    QVERIFY2(room >= 8 && room <= 20, qPrintable(QString::number(room)));
    QCOMPARE(layout[6].toBool(), false);
    QCOMPARE(layout[7].toString(), QStringLiteral("true"));
    if (which == "small")
        QVERIFY(width > layout[2].toDouble());

    // A second fitSS turns fitting off: the stage returns to the picture's natural size and
    // aria-pressed becomes false.
    evaluate("fitSS()");
    const QJsonArray own = stageLayout();
    QCOMPARE(own[0], own[2]);
    QCOMPARE(own[1], own[3]);
    QCOMPARE(own[7].toString(), QStringLiteral("false"));
}

void SlideShowPlayerTest::fitsByDefaultOnlyWhileFillingTheScreen() {
    // A display time of 60 s keeps the show on the same slide throughout the test.
    QVERIFY(open({m_portrait}, "60"));
    QTRY_COMPARE(evaluate("f.currSlide.value * 1").toInt(), 0);
    QJsonArray layout = stageLayout();
    QCOMPARE(layout[1], layout[3]); // its own size in a window

    // Going full screen must turn fitting on, shrinking the portrait below its natural height with
    // nothing scrolling. Going back to a normal window turns fitting off again.
    m_view->showFullScreen();
    QTRY_VERIFY(evaluate("fillsScreen()").toBool());
    QTRY_COMPARE(stageLayout()[7].toString(), QStringLiteral("true"));
    layout = stageLayout();
    QVERIFY(layout[1].toInt() < layout[3].toInt());
    QCOMPARE(layout[6].toBool(), false);

    m_view->showNormal();
    QTRY_COMPARE(stageLayout()[7].toString(), QStringLiteral("false"));
    layout = stageLayout();
    QCOMPARE(layout[1], layout[3]);
}

void SlideShowPlayerTest::zoomAndResetEndFitting() {
    QVERIFY(open({m_landscape}, "60"));
    QTRY_COMPARE(evaluate("f.currSlide.value * 1").toInt(), 0);
    evaluate("fitSS()");
    const int fittedWidth = stageLayout()[0].toInt();

    // zoomOut adds zW, which is 40, to the fitted width and ends fitting.
    evaluate("zoomOut(zW, zH)");
    QJsonArray layout = stageLayout();
    QCOMPARE(layout[0].toInt(), fittedWidth + 40);
    QCOMPARE(layout[7].toString(), QStringLiteral("false"));

    // resetZoom after fitSS still gives 600x450, and fitting stays off.
    evaluate("fitSS(); resetZoom()");
    layout = stageLayout();
    QCOMPARE(layout[0].toInt(), 600);
    QCOMPARE(layout[1].toInt(), 450);
    QCOMPARE(layout[7].toString(), QStringLiteral("false"));
}

void SlideShowPlayerTest::toolbarStaysPutWhilePicturesChangeSize() {
    QVERIFY(open({m_pictures[0], m_landscape, m_portrait}, "60"));
    // Rectangles for the first picture in the document and for the position readout, in window
    // coordinates.
    const QString toolbar = "(function () {"
                            "  var r = document.images[0].getBoundingClientRect(),"
                            "    p = document.getElementById('position').getBoundingClientRect();"
                            "  return [r.left, r.top, p.left, p.top];"
                            "})()";
    evaluate("selected(0)");
    const QJsonArray before = evaluateJson(toolbar);
    QCOMPARE(before.size(), 4);

    // The steps change the slide and its size, zoom, scroll to the far corner and reset. Because
    // the scroll is included, matching coordinates show the toolbar does not move with the page.
    for (const char* step : {"selected(1)", "selected(2)", "zoomOut(zW, zH); zoomOut(zW, zH)",
                             "window.scrollTo(5000, 5000)", "resetZoom()", "selected(0)"}) {
        evaluate(step);
        // Called here only to wait for the new picture to load before measuring.
        stageLayout();
        QCOMPARE(evaluateJson(toolbar), before);
    }
}

void SlideShowPlayerTest::showsTheSlidesPlace() {
    QVERIFY(open(m_pictures, "60"));
    // The readout shows the slide's place counted from 1, over the total. Two steps from the first
    // slide give "3 / 3", and one more wraps back to "1 / 3".
    QTRY_COMPARE(evaluate("document.getElementById('position').textContent").toString(),
                 QStringLiteral("1 / 3"));

    evaluate("nextSS(); nextSS()");
    QCOMPARE(evaluate("document.getElementById('position').textContent").toString(),
             QStringLiteral("3 / 3"));
    evaluate("nextSS()");
    QCOMPARE(evaluate("document.getElementById('position').textContent").toString(),
             QStringLiteral("1 / 3"));
}

void SlideShowPlayerTest::intervalChoiceTakesEffectAtOnce_data() {
    QTest::addColumn<QString>("choice");
    for (const char* seconds : {"2", "4", "8", "15"})
        QTest::newRow(seconds) << seconds;
}

// Picked in the toolbar, as the user does: the pending step then waits the new interval.
void SlideShowPlayerTest::intervalChoiceTakesEffectAtOnce() {
    QFETCH(QString, choice);
    QVERIFY(open(m_pictures));
    // With display pinned at 4, the show starts on load with one pending step of 4000 ms.
    QTRY_COMPARE(evaluateJson("pendingDelays()"), (QJsonArray{4000}));
    QCOMPARE(evaluate("f.interval.value").toString(), QStringLiteral("4"));

    evaluate(QStringLiteral("var c = f.interval; c.value = '%1';"
                            "c.dispatchEvent(new Event('change'))")
                 .arg(choice));

    QCOMPARE(evaluate("f.delay.value").toString(), choice);
    // The pending step is replaced by one waiting the new choice, so "15" gives 15000 ms.
    QCOMPARE(evaluateJson("pendingDelays()"), (QJsonArray{choice.toInt() * 1000}));
    QCOMPARE(m_page->uncaught, QStringList());
}

// A window that listens hears when the show runs and stops and which interval is chosen; the
// page starts with the interval it remembered.
void SlideShowPlayerTest::reportsTheShowToTheWindow() {
    m_page->scripts().insert(documentScript(QStringLiteral("window"), listeningWindow));
    QVERIFY(open(m_pictures));

    // The host's remembered interval of 8 wins over the page's display time of 4, both in the
    // hidden delay field and in the interval control.
    QCOMPARE(evaluate("f.delay.value").toString(), QStringLiteral("8"));
    QCOMPARE(evaluate("f.interval.value").toString(), QStringLiteral("8"));
    // Connected before the show starts, the page tells its interval, then that the show runs.
    QCOMPARE(evaluateJson("reports"), (QJsonArray{QJsonArray{false, 8}, QJsonArray{true, 8}}));

    // The first stop reports [false, 8] and the second adds nothing, since the show is already
    // stopped. setDelay(2) reports [false, 2] and startSS reports [true, 2]. A manual nextSS then
    // stops the show, reporting [false, 2].
    evaluate("reports = []; stopSS(); stopSS(); setDelay(2); startSS(); nextSS()");
    QCOMPARE(evaluateJson("reports"), (QJsonArray{QJsonArray{false, 8}, QJsonArray{false, 2},
                                                  QJsonArray{true, 2}, QJsonArray{false, 2}}));
}

// Creates the application object the web view needs and runs every private slot as a test.
QTEST_MAIN(SlideShowPlayerTest)
#include "SlideShowPlayerTest.moc"
