#pragma once

#include "AlbumKind.h"
#include "Database.h"
#include "common/Result.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisklet::albumdb {

// A picture album: its ID and its name as stored. The empty album (0, "") stands for none.
struct Album {
    std::int16_t id = 0;
    std::string name;

    bool operator==(const Album&) const = default;
};

// One entry to save into an album.
struct AlbumEntry {
    std::string description;
    std::string url;
    std::string fileTitle;
    std::int16_t albumId = 0;
    std::optional<std::chrono::local_seconds> expiry;
    AlbumKind kind = AlbumKind::Picture;
};

enum class Added { Stored, AlreadyPresent };

struct CreatedAlbum {
    Added outcome = Added::Stored;
    std::int16_t id = 0; // the new album's ID when stored
};

// Every statement the program runs against the album database. Text values are bound,
// and lookups trim blanks where the program always has. Album names and entry descriptions
// compare and sort by their full Unicode case folding (CaseFolding.h); addresses compare exactly.
class AlbumStore {
public:
    explicit AlbumStore(const Database& db) : m_db(db) {}

    // Albums of one kind, by name; a Null name reads as empty text.
    Result<std::vector<Album>> albums(AlbumKind kind) const;
    Result<bool> albumExists(std::string_view name) const;
    // One past the largest album ID in use, counting IDs that entries still point to, so a new
    // album never inherits the entries of a deleted one. Fails past 32767.
    Result<std::int16_t> nextAlbumId() const;
    Status addAlbum(std::int16_t id, std::string_view name, AlbumKind kind) const;
    // Duplicate check, next ID and insert as one step: safe when several runs add at once.
    Result<CreatedAlbum> createAlbum(std::string_view typedName, AlbumKind kind) const;
    // How many entries the album holds, expired ones included: what deleting it removes.
    Result<std::int64_t> entryCount(std::int16_t albumId) const;
    // The album's entries and then the album, in one transaction.
    Status removeAlbumWithEntries(std::int16_t id) const;
    // Gives the album the name as typed, unless another album has it already (letter case aside).
    Result<Added> renameAlbum(std::int16_t id, std::string_view typedName) const;

    Result<bool> entryUrlExists(std::string_view url, std::int16_t albumId) const;
    Result<std::int16_t> nextEntryId(std::int16_t albumId) const;
    Status addEntry(std::int16_t entryId, const AlbumEntry& entry) const;
    // Duplicate check, next entry number and insert as one step. An address the album holds
    // only in expired entries is saved anew: the last of them takes the present moment and the
    // entry's expiry, keeping its place.
    Result<Added> saveEntry(const AlbumEntry& entry) const;
    // The addresses the album's gallery shows: its entries that have not expired, in the order
    // they were saved.
    Result<std::vector<std::string>> albumUrls(std::int16_t albumId) const;

    Result<bool> isImageListed(std::string_view url) const;
    Status addImageToList(std::string_view url) const;
    // Lookup and insert as one step: no duplicate and no lost row when runs add at once.
    Result<Added> collectImage(std::string_view url) const;
    // The slide-show list in the order it plays: the order of collection unless the user has
    // rearranged it.
    Result<std::vector<std::string>> imageList() const;

private:
    Result<Added> renewExpiredEntry(const AlbumEntry& entry) const;

    const Database& m_db;
};

} // namespace brisklet::albumdb
