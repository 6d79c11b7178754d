#pragma once

#include "Database.h"
#include "PictureList.h"
#include "common/Result.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brisklet::albumdb {

enum class Transfer { Move, Copy };

// What a move or a copy did with the pictures it was given.
struct TransferOutcome {
    std::int64_t done = 0;         // moved or copied
    std::int64_t alreadyThere = 0; // the target holds the address already: left where they are
    std::int64_t gone = 0;         // changed or removed elsewhere meanwhile: left alone

    bool operator==(const TransferOutcome&) const = default;
};

// The changes the album manager makes to albums and to the slide-show list. Each is one
// transaction: when any part fails, nothing of it stays and the error is the engine's. A
// picture that another window changed or removed meanwhile is passed over, never mistaken for
// another.
class PictureListChanges {
public:
    explicit PictureListChanges(const Database& db) : m_db(db) {}

    // Answers how many of the pictures were removed.
    Result<std::int64_t> remove(PictureList list, const std::vector<PictureKey>& pictures) const;
    // Moves or copies pictures, in the order given, to the end of another list: an album or the
    // slide-show list. A moved or copied album entry keeps its dates and its kind; a picture of
    // the slide-show list becomes a picture entry saved now. Onto the list they come from,
    // nothing happens.
    Result<TransferOutcome> transfer(PictureList from, const std::vector<PictureKey>& pictures,
                                     PictureList to, Transfer how) const;
    // Gives pictures of an album, or pictures without an album, an expiry date, or none.
    // Answers how many were changed.
    Result<std::int64_t> setExpiry(PictureList list, const std::vector<PictureKey>& pictures,
                                   std::optional<std::chrono::local_seconds> expiry) const;
    // The expired entries of one album, or of every album.
    Result<std::int64_t> countExpired(std::optional<std::int16_t> albumId) const;
    Result<std::int64_t> removeExpired(std::optional<std::int16_t> albumId) const;

private:
    const Database& m_db;
};

} // namespace brisklet::albumdb
