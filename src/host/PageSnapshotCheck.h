#pragma once

#include "JsonReader.h"
#include "common/Result.h"

#include <cstddef>

namespace brisklet::host {

// Bounds of a page's snapshot, far above what real pages hold.
inline constexpr std::size_t kMostSnapshotPictures = 100'000;
inline constexpr std::size_t kMostSnapshotPlayers = 100'000;   // of each kind, embed and iframe
inline constexpr std::size_t kMostSnapshotCandidates = 20'000; // the script's own bound
// The longest address browsers keep, for the pictures and players of a page (a data: address
// holds a whole picture).
inline constexpr std::size_t kMaxInPageAddressSize = 2 * 1024 * 1024;

// Reads the next value as the snapshot the browser extension took of a page with the
// document snapshot script, and refuses anything else: exactly the members "url" (the page's
// address, under the rules of the addresses the host passes on), "images" (objects of exactly
// "src", "width", "height", "failed" and "fileSize"), "allLength", "embedSources" and
// "iframeSources", and, when the script harvested them, "candidates" (objects of exactly "src",
// "kind" naming a kind of picture, "width", "height", "naturalWidth", "naturalHeight" and
// "fileSize"), each of its type and within the bounds above. Sizes and counts are whole
// numbers that a page's script gives exactly; the natural sizes and bytes may be null.
Status readPageSnapshot(JsonReader& json);

} // namespace brisklet::host
