/*
 * Maps each album kind to the three flags stored for a new album and to the letter stored for a
 * new entry; Page gets all flags false and an empty letter.
 */
#include "AlbumKind.h"

namespace brisklet::albumdb {

AlbumKindFlags flagsOf(AlbumKind kind) {
    switch (kind) {
    case AlbumKind::Video:
        return {true, false, false};
    case AlbumKind::Picture:
        return {false, true, false};
    case AlbumKind::Content:
        return {false, false, true};
    case AlbumKind::Page:
        // Page leaves the switch, so the shared return after it also covers any value outside the
        // enum.
        break;
    }
    return {false, false, false};
}

std::string_view entryLetterOf(AlbumKind kind) {
    switch (kind) {
    case AlbumKind::Video:
        return "V";
    case AlbumKind::Picture:
        return "I";
    case AlbumKind::Content:
        return "C";
    case AlbumKind::Page:
        break;
    }
    return "";
}

} // namespace brisklet::albumdb
