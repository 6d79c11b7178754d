/*
 * Builds the hooks for real use: the browser through QDesktopServices, and the list and expiry
 * questions through their dialogs. playSlideShow stays empty here.
 */
#include "AlbumManagerHooks.h"

#include "ExpiryDateDialog.h"
#include "ListChooserDialog.h"

#include <QDesktopServices>

namespace brisklet::ui {

AlbumManagerHooks AlbumManagerHooks::desktop() {
    AlbumManagerHooks hooks;
    hooks.openInBrowser = [](const QUrl& address) { return QDesktopServices::openUrl(address); };
    hooks.chooseList = ListChooserDialog::ask;
    hooks.askExpiry = ExpiryDateDialog::ask;
    return hooks;
}

} // namespace brisklet::ui
