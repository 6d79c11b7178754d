#pragma once

#include "HarvestedPicture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brisklet {

// One picture of a document as the browser reports it.
struct PictureInfo {
    std::string src; // currentSrc where the browser set one
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::optional<std::int64_t> fileSize; // bytes as served; none when unknown
    // The browser could not load it (an error answer, a broken file): what its address serves
    // is not the picture, so its size stays unknown.
    bool failedToLoad = false;

    // Whether the size may still be found elsewhere: the browser's records, the server, the file.
    bool sizeToFind() const { return !fileSize && !failedToLoad; }

    bool operator==(const PictureInfo&) const = default;
};

// A document read in one go, so that order and length cannot change during a walk.
struct DocumentSnapshot {
    std::string url;
    std::vector<PictureInfo> images; // document order
    std::int64_t allLength = 0;      // number of elements in the document
    std::vector<std::string> embedSources;
    std::vector<std::string> iframeSources;
    // Every picture address the page holds, each once, in page order; empty when the reader
    // of the document gives none.
    std::vector<HarvestedPicture> candidates;

    bool operator==(const DocumentSnapshot&) const = default;
};

// The addresses of the pictures at positions 0, 2, 4, ... of a document: a gallery shows each
// picture twice (thumbnail, then full view), so this takes each picture once.
std::vector<std::string> everySecondPicture(const DocumentSnapshot& document);

} // namespace brisklet
