#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace brisklet::albumdb {

// Where pictures are kept: one album (its entries in FvPages), the slide-show list
// (ImageList), or the entries whose album is gone (AlbumlessEntries.h), which pictures only
// leave.
struct PictureList {
    enum class Kind { SlideShow, Album, WithoutAlbum };

    Kind kind = Kind::SlideShow;
    std::int16_t albumId = 0; // an album's ID; 0 for the other kinds

    static PictureList slideShow() { return {}; }
    static PictureList album(std::int16_t id) { return {Kind::Album, id}; }
    static PictureList withoutAlbum() { return {Kind::WithoutAlbum, 0}; }
    bool isSlideShow() const { return kind == Kind::SlideShow; }
    bool isAlbum() const { return kind == Kind::Album; }
    // Whether pictures can be moved, copied or added to it.
    bool takesPictures() const { return kind != Kind::WithoutAlbum; }
    bool operator==(const PictureList&) const = default;
};

// One picture of a list: its entry number in the album (its row ID in the slide-show list, and
// among the pictures without an album, whose entry numbers repeat, the entry's row ID) together
// with its address, so that a change another window made meanwhile never lands on another
// picture.
struct PictureKey {
    std::int64_t id = 0;
    std::string url;

    bool operator==(const PictureKey&) const = default;
};

// A picture as the album manager lists it.
struct ListedPicture {
    PictureKey key;
    // When it was saved (none in the slide-show list), and when it expires if it does.
    std::optional<std::chrono::local_seconds> added;
    std::optional<std::chrono::local_seconds> expiry;
    bool expired = false; // by expiredCondition()
};

// Which pictures of a list to show, by the day they were saved, both ends included.
struct PictureFilter {
    enum class Expiry { Any, Expired, NotExpired };

    std::string addressText; // part of the address; the letters A to Z match either case
    std::optional<std::chrono::year_month_day> addedFrom;
    std::optional<std::chrono::year_month_day> addedTo;
    Expiry expiry = Expiry::Any;

    bool operator==(const PictureFilter&) const = default;
};

} // namespace brisklet::albumdb
