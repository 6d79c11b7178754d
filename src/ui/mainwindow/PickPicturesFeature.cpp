/*
 * Takes a page's pictures from one of three sources and shows them in a picture picker kept as a
 * direct child of the window. pickPictures first needs the album database open, then reads a
 * browser page at once, parses the snapshot the extension stored, or asks the window to read its
 * out-of-sight page and answers later. Every path ends in showPictures, which turns a failed read
 * into a warning or hands the page address and its candidates to the picker that pickerOf finds or
 * makes.
 */
#include "PickPicturesFeature.h"

#include "AlbumChooser.h"
#include "common/Messages.h"
#include "pages/BrowserPageLookup.h"
#include "platform/DocumentSnapshotJson.h"
#include "platform/RemoteBrowserPages.h"
#include "platform/UserSettings.h"
#include "startup/AppState.h"
#include "ui/picturepicker/PicturePickerWindow.h"

#include <QPointer>

namespace brisklet::ui {
namespace {

// Only direct children are searched, so a picker made by an earlier call is found again and its
// thumbnails are reused.
PicturePickerWindow& pickerOf(PreviewWindow& window) {
    QWidget& parent = window.widget();
    auto* picker = parent.findChild<PicturePickerWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (picker != nullptr)
        return *picker;
    PickerHooks hooks;
    // The chooser is reached through the window each time the picker asks, with the parent the
    // picker passes in as the dialog's parent.
    hooks.chooseAlbum = [&window](QWidget* parent) {
        return window.albums().chooseAlbum(window.state(), window.messages(), parent);
    };
    // Parented to the window's widget, the picker is owned and deleted with it, so the raw new
    // needs no other keeper.
    return *new PicturePickerWindow(*window.state().database, window.messages(), std::move(hooks),
                                    &parent);
}

void showPictures(PreviewWindow& window, Result<DocumentSnapshot> document) {
    // A failed read shows its description as a warning and leaves any picker as it was.
    if (!document) {
        window.messages().show(applicationWarning(document.error().description));
        return;
    }
    PicturePickerWindow& picker = pickerOf(window);
    picker.showHarvest(QString::fromStdString(document->url), std::move(document->candidates));
    // Show, raise and activate together bring back a picker that was hidden or lies behind other
    // windows.
    picker.show();
    picker.raise();
    picker.activateWindow();
}

Result<DocumentSnapshot> readPickedPage(const std::string& pickedName) {
    // The browser is asked for its open pages anew on each call, so a page closed since the list
    // was filled is found missing here.
    RemoteBrowserPages browser(QUrl(UserSettings().remoteDebuggingEndpoint()));
    auto targets = browser.targets();
    if (!targets)
        return targets.error();
    const auto page = findPageNamed(*targets, pickedName);
    if (!page)
        return Error{0, "Pick a page open in your browser in the list first; the page \"" +
                            pickedName + "\" is not open any more."};
    return browser.readDocument(*page, PictureSizes::AsThePageGives);
}

} // namespace

Status pickPictures(PreviewWindow& window, PicturePage source, const std::string& pickedName) {
    // The picker needs the database, so no source is read without it.
    if (!window.state().database)
        return Error{0, "The album database is not open."};
    switch (source) {
    case PicturePage::PickedInList:
        showPictures(window, readPickedPage(pickedName));
        return success();
    case PicturePage::ReadByExtension:
        // No browser needs to answer: the extension's reading of the page holds its pictures.
        showPictures(
            window, parseDocumentSnapshot(QByteArray::fromStdString(*window.state().pageSnapshot)));
        return success();
    case PicturePage::LoadedByAddress:
        // Falls through to the deferred read below.
        break;
    }
    // The page stays loaded out of sight after its album was shown. A window closed meanwhile
    // shows nothing more.
    window.readPageOutOfSight(
        [&window, open = QPointer<QWidget>(&window.widget())](Result<DocumentSnapshot> document) {
            if (open && open->isVisible())
                showPictures(window, std::move(document));
        });
    // Success means only that the read was asked for; a failed read is reported later by
    // showPictures.
    return success();
}

} // namespace brisklet::ui
