#include "ImageList.h"

#include "AppState.h"
#include "albumdb/AlbumStore.h"
#include "common/Messages.h"

#include <string>

namespace brisklet {

int collectPageUrlIntoImageList(const AppState& state, MessageService& messages) {
    const albumdb::AlbumStore store(*state.database);
    auto added = store.collectImage(state.pageUrl);
    if (!added) {
        messages.show(
            {added.error().description, std::to_string(added.error().code), MessageIcon::Critical});
        return 1;
    }
    if (*added == albumdb::Added::AlreadyPresent)
        messages.show({"This Image is already added.", "Add Html Page", MessageIcon::Exclamation});
    return 0;
}

} // namespace brisklet
