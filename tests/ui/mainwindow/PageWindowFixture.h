#pragma once

#include "GeneratedPages.h"
#include "support/AlbumTestState.h"
#include "support/ChosenAlbum.h"
#include "support/HeadlessChromium.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/mainwindow/MainWindowServices.h"

#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace brisklet::webengine {
class BrowserPane;
}

namespace brisklet::test {

// What the main window's tests on browser pages stand on: settings of their own holding the
// browser's remote-debugging endpoint, a program folder with the stylesheet as the build lays
// it out, and for each test a fresh run on which the window with the built-in features is made.
class PageWindowFixture {
public:
    // Chooses the settings folder: make it after anything that chooses one of its own.
    PageWindowFixture();
    ~PageWindowFixture();
    PageWindowFixture(const PageWindowFixture&) = delete;

    // A headless Chromium, which the endpoint then names.
    HeadlessChromium& startBrowser();
    // The endpoint the window asks for the pages open in the user's browser.
    void useEndpoint(const QString& endpoint);

    // Before each test: a fresh run over a fresh album database on the program folder, its
    // gallery site nowhere, no album log, and the endpoint back in the settings (a test may
    // have pointed them elsewhere).
    void beginRun();
    // After each: the window and the run gone.
    void endRun();

    // The window on the run, opened and shown; the pages it shows are recorded from the start.
    ui::MainWindow& openWindow(ui::MainWindowServices services = {});
    // Runs the window as the program does and acts on it once it is shown; a window still open
    // after a minute is closed, so that the run ends whatever happens. Answers the exit status.
    int runWindowAndAct(const std::function<void(ui::MainWindow&)>& act,
                        ui::MainWindowServices services = {});
    // The main window on the screen, if any.
    static ui::MainWindow* shownWindow();

    AppState& state() { return m_run->state; }
    RecordingMessageService& messages() { return m_run->messages; }
    std::filesystem::path programFolder() const;
    std::filesystem::path albumLog() const;
    ui::MainWindow& window() { return *m_window; }
    webengine::BrowserPane& previewPane();
    // The pages the window opened by openWindow() has shown.
    const GeneratedPages& pages() const { return *m_pages; }

    ChosenAlbum albums;

private:
    QTemporaryDir m_config;
    QTemporaryDir m_programFolder;
    QString m_endpoint;
    std::optional<HeadlessChromium> m_browser;
    std::optional<AlbumTestState> m_run;
    std::unique_ptr<ui::MainWindow> m_window;
    std::optional<GeneratedPages> m_pages;
};

} // namespace brisklet::test
