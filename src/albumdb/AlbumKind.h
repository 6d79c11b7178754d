#pragma once

#include <string_view>

namespace brisklet::albumdb {

// The four kinds of album. A kind decides which albums are listed, the flags written for a
// new album and the letter written for a new entry.
enum class AlbumKind { Page, Video, Picture, Content };

struct AlbumKindFlags {
    bool isVideo;
    bool isPicture;
    bool isContent;
};

AlbumKindFlags flagsOf(AlbumKind kind);

// "V", "I", "C", or empty for a page entry.
std::string_view entryLetterOf(AlbumKind kind);

} // namespace brisklet::albumdb
