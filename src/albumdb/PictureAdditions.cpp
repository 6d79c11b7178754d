#include "PictureAdditions.h"

#include "AlbumStore.h"

namespace brisklet::albumdb {
namespace {

Result<bool> addToAlbum(const AlbumStore& store, std::int16_t albumId, const std::string& url) {
    auto present = store.entryUrlExists(url, albumId);
    if (!present || *present)
        return present ? Result<bool>(false) : Result<bool>(present.error());
    auto entryId = store.nextEntryId(albumId);
    if (!entryId)
        return entryId.error();
    AlbumEntry entry;
    entry.url = url;
    entry.albumId = albumId;
    entry.kind = AlbumKind::Picture;
    if (auto stored = store.addEntry(*entryId, entry); !stored)
        return stored.error();
    return true;
}

Result<bool> addToSlideShow(const AlbumStore& store, const std::string& url) {
    auto listed = store.isImageListed(url);
    if (!listed || *listed)
        return listed ? Result<bool>(false) : Result<bool>(listed.error());
    if (auto stored = store.addImageToList(url); !stored)
        return stored.error();
    return true;
}

} // namespace

Result<AdditionOutcome> addPictures(const Database& db, PictureList to,
                                    const std::vector<std::string>& addresses) {
    const AlbumStore store(db);
    return db.immediate([&]() -> Result<AdditionOutcome> {
        AdditionOutcome outcome;
        for (const std::string& url : addresses) {
            auto added =
                to.isAlbum() ? addToAlbum(store, to.albumId, url) : addToSlideShow(store, url);
            if (!added)
                return added.error();
            ++(*added ? outcome.added : outcome.alreadyThere);
        }
        return outcome;
    });
}

} // namespace brisklet::albumdb
