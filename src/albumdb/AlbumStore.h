#pragma once

#include "AlbumKind.h"
#include "Database.h"
#include "common/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisklet::albumdb {

struct Category {
    std::int16_t id = 0;
    std::string name;
};

// One entry to save into an album.
struct PageEntry {
    std::string description;
    std::string url;
    std::string fileTitle;
    std::int16_t categoryId = 0;
    std::optional<std::string> expiry; // "yyyy-MM-dd HH:mm:ss", or none
    AlbumKind kind = AlbumKind::Picture;
};

enum class Added { Stored, AlreadyPresent };

struct CreatedCategory {
    Added outcome = Added::Stored;
    std::int16_t id = 0; // the new album's ID when stored
};

// Every statement the program runs against the album database. Text values are bound,
// and lookups trim blanks where the program always has.
class AlbumStore {
public:
    explicit AlbumStore(const Database& db) : m_db(db) {}

    // Albums of one kind, by name; a Null name reads as empty text.
    Result<std::vector<Category>> categories(AlbumKind kind) const;
    Result<bool> categoryExists(std::string_view name) const;
    // One past the largest album ID in use, counting IDs that entries still point to, so a new
    // album never inherits the entries of a deleted one. Fails past 32767.
    Result<std::int16_t> nextCategoryId() const;
    Status addCategory(std::int16_t id, std::string_view name, AlbumKind kind) const;
    // Duplicate check, next ID and insert as one step: safe when several runs add at once.
    Result<CreatedCategory> createCategory(std::string_view typedName, AlbumKind kind) const;
    Status removeCategory(std::int16_t id) const;
    // The album's entries and then the album, in one transaction.
    Status removeCategoryWithPages(std::int16_t id) const;

    Result<bool> pageUrlExists(std::string_view url, std::int16_t categoryId) const;
    Result<bool> pageDescriptionExists(std::string_view description, std::int16_t categoryId) const;
    Result<std::int16_t> nextPageId(std::int16_t categoryId) const;
    Status addPage(std::int16_t entryId, const PageEntry& entry) const;
    // Duplicate check, next entry number and insert as one step.
    Result<Added> savePage(const PageEntry& entry) const;
    // The saved addresses of one album, in the order they were saved.
    Result<std::vector<std::string>> albumUrls(std::int16_t categoryId) const;

    Result<bool> isImageListed(std::string_view url) const;
    Status addImageToList(std::string_view url) const;
    // Lookup and insert as one step: no duplicate and no lost row when runs add at once.
    Result<Added> collectImage(std::string_view url) const;
    // Collected addresses in the order they were collected.
    Result<std::vector<std::string>> imageList() const;

private:
    Result<bool> exists(std::string_view sql, std::string_view text,
                        std::optional<std::int16_t> categoryId) const;
    Result<std::int16_t> nextId(std::string_view sql, std::optional<std::int16_t> categoryId,
                                std::string_view what) const;
    Result<std::vector<std::string>> textColumn(std::string_view sql, std::string_view column,
                                                std::optional<std::int16_t> categoryId) const;

    const Database& m_db;
};

// The current local date and time as stored: "yyyy-MM-dd HH:mm:ss".
std::string currentDateTimeText();

} // namespace brisklet::albumdb
