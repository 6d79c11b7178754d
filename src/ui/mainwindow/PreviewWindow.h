#pragma once

#include "PaneContent.h"
#include "PaneDocument.h"
#include "common/Result.h"
#include "pages/DocumentSnapshot.h"

#include <QMetaObject>
#include <functional>
#include <string>
#include <vector>

class QObject;
class QUrl;
class QWidget;

namespace brisklet {
struct AppState;
class AlbumChooser;
class MessageService;
} // namespace brisklet

namespace brisklet::ui {

// Where the pictures of a page album come from, and so where "Pick Pictures..." takes them.
enum class PicturePage { PickedInList, LoadedByAddress, ReadByExtension };

// The main window as its features see it: a preview pane they show their pages in, a page
// loaded out of sight, the page the window waits for, and its messages.
class PreviewWindow {
public:
    // The window's caption, which titles the messages of its commands.
    static constexpr const char* kCaption = "Orvetta";

    virtual AppState& state() = 0;
    // Shown while the window is open; silent once it has closed.
    virtual MessageService& messages() = 0;
    virtual AlbumChooser& albums() = 0;
    // The window itself: the parent of what a feature keeps with it, and of its dialogs.
    virtual QWidget& widget() = 0;

    // Writes `page` into the preview pane, where it shows as `content` once loaded.
    virtual void showGeneratedPage(std::string page, PaneContent content) = 0;
    // The same for the album of a page whose pictures come from `source`.
    virtual void showPageAlbum(std::string album, PicturePage source) = 0;
    // Plays the addresses as a slide show in the preview pane and comes to the front.
    virtual void playSlideShow(const std::vector<std::string>& addresses) = 0;
    // The page the preview pane shows, as the page buttons read it.
    virtual PaneDocument& shownPage() = 0;

    // A page a command shows later (the gallery after its pause, the album of a page still
    // loading) stays with the window while it comes. Any other command drops it first, and so
    // does closing, so that nothing replaces what the user chose last; meanwhile the page
    // buttons are off. A dropped page is deleted later; `awaits` tells it it was dropped.
    virtual void awaitPage(QObject* coming) = 0;
    virtual bool awaits(const QObject* coming) const = 0;

    // Loads `address` out of sight. `ended` hears once whether it loaded (a load that replaces
    // one still running ends once, with the new page), while `receiver` lives and until the
    // answered connection is disconnected.
    virtual QMetaObject::Connection loadOutOfSight(const QUrl& address, QObject& receiver,
                                                   std::function<void(bool loaded)> ended) = 0;
    // Reads the page loaded out of sight; the answer comes later, on the window's thread.
    virtual void readPageOutOfSight(std::function<void(Result<DocumentSnapshot>)> done) = 0;

protected:
    ~PreviewWindow() = default;
};

} // namespace brisklet::ui
