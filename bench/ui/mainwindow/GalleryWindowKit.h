#pragma once

// What the main-window gallery benchmarks share: the window, its program, its album and its
// answers, and waiting on a page.
#include "albumdb/AlbumStore.h"
#include "common/Messages.h"
#include "site/BuiltInSite.h"
#include "startup/AppState.h"
#include "ui/mainwindow/AlbumChooser.h"
#include "ui/mainwindow/MainWindow.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

class QWebEnginePage;
class QWebEngineView;

namespace brisklet::webengine {
class BrowserPane;
}

namespace brisklet::bench {

// The album the window's chooser answers with.
class FixedChoice final : public AlbumChooser {
public:
    std::optional<albumdb::Album> chooseAlbum(AppState&, MessageService&, QWidget*) override {
        return album;
    }
    albumdb::Album album;
};

// Any message of the window ends the run: the work measured went wrong.
class NoMessages final : public MessageService {
public:
    MessageAnswer show(const Message& message) override;
};

// A program folder with a fresh album database and the built-in site running, as the main
// window starts on them.
class GalleryProgram {
public:
    GalleryProgram();

    AppState state;

private:
    QTemporaryDir m_folder;
    site::BuiltInSite m_site;
};

// The main window on the program, its galleries written without the pause, shown with its
// start page loaded.
std::unique_ptr<ui::MainWindow> openGalleryWindow(AppState& state, MessageService& messages,
                                                  AlbumChooser& albums);
webengine::BrowserPane& previewPane(ui::MainWindow& window);

// A new picture album named `name`.
albumdb::Album createAlbum(const albumdb::Database& db, const std::string& name);
// Gives `album` `entries` pictures in one transaction; their addresses in album order.
std::vector<std::string> fillAlbum(const albumdb::Database& db, const albumdb::Album& album,
                                   int entries);

// Where the built-in site answers the album gallery form.
inline const QString kGalleryPath = QStringLiteral("/Quillfen/ImagesPage.php");

// Waits until `view` has loaded the page at `path` (whatever loads before it), at most 60 s;
// whether it did.
bool waitForPage(QWebEngineView& view, const QString& path);
// The script's answer, or an invalid value after 30 s.
QVariant evaluate(QWebEnginePage& page, const QString& script);
double median(std::vector<double> values);

} // namespace brisklet::bench
