/*
 * Sets up and tears down the main window for tests on browser pages. The constructor prepares a
 * temporary settings folder and a program folder holding ps.css, beginRun makes a fresh
 * AlbumTestState, and openWindow or runWindowAndAct builds the window over it. The GeneratedPages
 * recorder holds the window, and the window holds the run's state and messages, so endRun tears
 * them down in that order. beginRun must come before any call that reads m_run or m_window.
 */
#include "PageWindowFixture.h"

#include "platform/UserSettings.h"
#include "platform/webengine/BrowserPane.h"
#include "ui/mainwindow/MainWindowRun.h"

#include <QApplication>
#include <QTimer>
#include <stdexcept>

namespace brisklet::test {

PageWindowFixture::PageWindowFixture() {
    if (!m_config.isValid() || !m_programFolder.isValid())
        throw std::runtime_error("no temporary folder for the settings or the program");
    // qputenv changes the environment of the whole process, so anything made later that sets
    // XDG_CONFIG_HOME replaces this folder.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // std::filesystem::copy_file throws if ps.css is absent from the build's program folder, and
    // the fixture then fails to construct.
    std::filesystem::copy_file(std::filesystem::path(BRISKLET_PROGRAM_DIR) / "ps.css",
                               programFolder() / "ps.css");
}

PageWindowFixture::~PageWindowFixture() {
    endRun();
}

HeadlessChromium& PageWindowFixture::startBrowser() {
    m_browser.emplace();
    useEndpoint(QString::fromStdString(m_browser->endpoint()));
    return *m_browser;
}

void PageWindowFixture::useEndpoint(const QString& endpoint) {
    // Kept so that beginRun can write it back to the settings for every later test.
    m_endpoint = endpoint;
    UserSettings().setRemoteDebuggingEndpoint(endpoint);
}

void PageWindowFixture::beginRun() {
    // The old run is torn down in order before emplace replaces it, so no window is left referring
    // to a destroyed run.
    endRun();
    m_run.emplace();
    m_run->state.programFolder = programFolder();
    m_run->state.albumLog = albumLog();
    m_run->state.webSiteUrl = "http://127.0.0.1:9/Quillfen";
    // std::filesystem::remove returns false without throwing when there is no log yet.
    std::filesystem::remove(albumLog());
    UserSettings().setRemoteDebuggingEndpoint(m_endpoint);
}

void PageWindowFixture::endRun() {
    m_pages.reset();
    m_window.reset();
    m_run.reset();
}

ui::MainWindow& PageWindowFixture::openWindow(ui::MainWindowServices services) {
    // The recorder refers to the old window, so it goes before the assignment destroys that
    // window.
    m_pages.reset();
    m_window = std::make_unique<ui::MainWindow>(m_run->state, m_run->messages, albums,
                                                ui::builtInFeatures(), std::move(services));
    m_pages.emplace(*m_window);
    m_window->showOpeningPages();
    m_window->show();
    return *m_window;
}

int PageWindowFixture::runWindowAndAct(const std::function<void(ui::MainWindow&)>& act,
                                       ui::MainWindowServices services) {
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, [&] {
        if (ui::MainWindow* window = shownWindow()) {
            // Stopped before act, so act runs only once even while the window stays shown.
            shown.stop();
            act(*window);
        }
    });
    shown.start(10);
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] {
        if (ui::MainWindow* window = shownWindow())
            window->close();
    });
    stuck.start(60000);
    return ui::runMainWindow(m_run->state, m_run->messages, albums, ui::builtInFeatures(),
                             std::move(services));
}

ui::MainWindow* PageWindowFixture::shownWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<ui::MainWindow*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

std::filesystem::path PageWindowFixture::programFolder() const {
    return m_programFolder.path().toStdString();
}

std::filesystem::path PageWindowFixture::albumLog() const {
    return programFolder() / "Show image log.txt";
}

webengine::BrowserPane& PageWindowFixture::previewPane() {
    auto* pane = m_window->findChild<webengine::BrowserPane*>(QStringLiteral("previewPane"));
    if (pane == nullptr)
        throw std::runtime_error("the window has no preview pane");
    return *pane;
}

} // namespace brisklet::test
