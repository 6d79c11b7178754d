#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brisklet::albumdb {

// Where pictures are kept: one album (its entries in FvPages), or the slide-show list
// (ImageList).
struct PictureList {
    std::optional<std::int16_t> albumId; // none: the slide-show list

    static PictureList slideShow() { return {}; }
    static PictureList album(std::int16_t id) { return {id}; }
    bool isSlideShow() const { return !albumId.has_value(); }
    bool operator==(const PictureList&) const = default;
};

// One picture of a list: its entry number in the album (its row ID in the slide-show list)
// together with its address, so that a change another window made meanwhile never lands on
// another picture.
struct PictureKey {
    std::int64_t id = 0;
    std::string url;

    bool operator==(const PictureKey&) const = default;
};

// A picture as the album manager lists it.
struct ListedPicture {
    PictureKey key;
    std::string added;                 // when it was saved; empty in the slide-show list
    std::optional<std::string> expiry; // "yyyy-MM-dd HH:mm:ss", when it has one
    bool expired = false;              // by expiredCondition()
};

// Which pictures of a list to show. Days are "yyyy-MM-dd", both ends included.
struct PictureFilter {
    enum class Expiry { Any, Expired, NotExpired };

    std::string addressText; // part of the address; the letters A to Z match either case
    std::optional<std::string> addedFrom;
    std::optional<std::string> addedTo;
    Expiry expiry = Expiry::Any;

    bool operator==(const PictureFilter&) const = default;
};

} // namespace brisklet::albumdb
