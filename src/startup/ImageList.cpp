/*
 * Adds the run's page address to the slide-show list through an AlbumStore over the open database,
 * then reports the outcome. A failure shows an error and gives exit status 1. An address already
 * listed gets a warning, and a new one gets a desktop notification, both with status 0.
 */
#include "ImageList.h"

#include "AppState.h"
#include "Desktop.h"
#include "albumdb/AlbumStore.h"
#include "common/Application.h"
#include "common/Messages.h"

#include <string>

namespace brisklet {

int collectPageUrlIntoImageList(const AppState& state, Desktop& desktop) {
    // state.database must already be open, since it is dereferenced here without a check.
    const albumdb::AlbumStore store(*state.database);
    auto added = store.collectImage(state.pageUrl);
    if (!added) {
        desktop.messages().show(
            {state.database->describeFailure("The picture was not added to the slide-show list",
                                             added.error()),
             std::string(kApplicationTitle), MessageIcon::Critical});
        return 1;
    }
    if (*added == albumdb::Added::AlreadyPresent) {
        desktop.messages().show(
            {"This Image is already added.", "Add Html Page", MessageIcon::Exclamation});
        return 0;
    }
    desktop.notify("Added to the slide-show list", state.pageUrl);
    return 0;
}

} // namespace brisklet
