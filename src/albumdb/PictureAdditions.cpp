/*
 * Adds a batch of picture addresses to one album or to the slide-show list. Every address is
 * screened for control characters before the transaction opens, so one bad address stops the batch
 * before anything is written. Inside one immediate transaction, each address is looked up in the
 * target and added only when it is absent. The outcome counts each address as added or as already
 * there. The first store error returns out of the transaction lambda.
 */
#include "PictureAdditions.h"

#include "AlbumStore.h"
#include "common/Text.h"

#include <algorithm>

namespace brisklet::albumdb {
namespace {

constexpr int kInvalidAddress = 5; // an invalid procedure argument

// An address with a line break or a control character would not show as the picture it is.
Status checkAddresses(const std::vector<std::string>& addresses) {
    const auto refused = std::ranges::find_if(
        addresses, [](const std::string& address) { return hasControlCharacter(address); });
    if (refused == addresses.end())
        return success();
    // The number counts from one: a control character in the third address names picture 3.
    return Error{kInvalidAddress, "The address of picture " +
                                      std::to_string(refused - addresses.begin() + 1) +
                                      " holds a line break or another control character; no "
                                      "picture was added."};
}

Result<bool> addToAlbum(const AlbumStore& store, std::int16_t albumId, const std::string& url) {
    // The lookup runs inside the caller's transaction, so an address repeated later in the same
    // batch finds the entry added here and answers false.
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
    if (auto checked = checkAddresses(addresses); !checked)
        return checked.error();
    const AlbumStore store(db);
    return db.immediate([&]() -> Result<AdditionOutcome> {
        AdditionOutcome outcome;
        for (const std::string& url : addresses) {
            auto added =
                to.isAlbum() ? addToAlbum(store, to.albumId, url) : addToSlideShow(store, url);
            if (!added)
                return added.error();
            // Each address lands in exactly one of the two counts.
            ++(*added ? outcome.added : outcome.alreadyThere);
        }
        return outcome;
    });
}

} // namespace brisklet::albumdb
