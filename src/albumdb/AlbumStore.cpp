/*
 * Runs every album database statement behind AlbumStore methods that answer a Result. Reads
 * prepare a statement and walk its rows, and lookups bind text trimmed by trimBlanks while inserts
 * bind it as given. The compound operations run their check and write inside m_db.immediate, so
 * the helpers they call, such as albumExists or nextEntryId, run within that same transaction. New
 * IDs are 16-bit, one past the largest in use, through nextAfter.
 */
#include "AlbumStore.h"

#include "DatabaseError.h"
#include "Expiry.h"
#include "StoredDate.h"
#include "common/Text.h"

#include <limits>

namespace brisklet::albumdb {
namespace {

// The WHERE and ORDER BY appended to SELECT * FROM FvCategory. A Page album is one with none of
// the three flags set.
std::string_view albumFilter(AlbumKind kind) {
    switch (kind) {
    case AlbumKind::Video:
        return "WHERE Is_Video=true Order By casefold(Description)";
    case AlbumKind::Picture:
        return "WHERE Is_Picture=true Order By casefold(Description)";
    case AlbumKind::Content:
        return "WHERE Is_Content=true Order By casefold(Description)";
    case AlbumKind::Page:
        break;
    }
    return "WHERE Is_Video=false AND Is_Picture=false AND Is_Content=false "
           "Order By casefold(Description)";
}

// Flags are bound as 0 or 1, and SQLite reads the filter's true and false as 1 and 0.
std::int64_t flag(bool value) {
    return value ? 1 : 0;
}

// One past the largest ID in use, 1 when none is; fails past 32767, saying `noneLeft`.
Result<std::int16_t> nextAfter(const Result<std::optional<std::int64_t>>& largest,
                               std::string_view noneLeft) {
    if (!largest)
        return largest.error();
    // A Null MAX (no IDs yet) gives 1. A largest ID of 32766 gives 32767, while 32767 gives 32768,
    // which exceeds the limit and fails.
    const std::int64_t next = largest->value_or(0) + 1;
    if (next > std::numeric_limits<std::int16_t>::max())
        return storeError(std::string(noneLeft));
    return static_cast<std::int16_t>(next);
}

// The named column of every row.
Result<std::vector<std::string>> textColumn(Result<Statement> query, std::string_view column) {
    if (!query)
        return query.error();
    // The column index is looked up once, before the walk, and then read from each row.
    const int index = query->columnIndex(column);
    std::vector<std::string> values;
    auto walked = query->forEachRow([&] { values.push_back(query->text(index)); });
    if (!walked)
        return walked.error();
    return values;
}

} // namespace

Result<std::vector<Album>> AlbumStore::albums(AlbumKind kind) const {
    // The kind decides both the rows and their order, through albumFilter.
    auto query = m_db.prepare("SELECT * FROM FvCategory " + std::string(albumFilter(kind)));
    if (!query)
        return query.error();
    const int nameColumn = query->columnIndex("Description");
    const int idColumn = query->columnIndex("id");
    std::vector<Album> albums;
    auto walked = query->forEachRow([&] {
        albums.push_back(
            Album{static_cast<std::int16_t>(query->integer(idColumn)), query->text(nameColumn)});
    });
    if (!walked)
        return walked.error();
    return albums;
}

Result<bool> AlbumStore::albumExists(std::string_view name) const {
    // Both sides are case-folded and the typed name is trimmed, so "  été " matches a stored
    // "ÉTÉ".
    return m_db.hasRow("SELECT * FROM FvCategory  WHERE casefold(Description) = casefold(?)",
                       trimBlanks(name));
}

Result<std::int16_t> AlbumStore::nextAlbumId() const {
    // The union also takes the largest Category_ID of the entries. With album IDs up to 4 and
    // entries still pointing at 7, the next album is 8, so old entries are not adopted.
    return nextAfter(m_db.integer("SELECT MAX(ID) FROM (SELECT MAX(ID) AS ID FROM FvCategory "
                                  "UNION ALL SELECT MAX(Category_ID) FROM FvPages)"),
                     "there is no album number left after 32767");
}

Status AlbumStore::addAlbum(std::int16_t id, std::string_view name, AlbumKind kind) const {
    const auto flags = flagsOf(kind);
    // The name is stored as typed, untrimmed, with status 'E'.
    return m_db.execute("INSERT INTO FvCategory(ID, Description, Status,is_video,"
                        "is_picture, Is_Content) VALUES(?,?,'E',?,?,? )",
                        id, name, flag(flags.isVideo), flag(flags.isPicture),
                        flag(flags.isContent));
}

Result<CreatedAlbum> AlbumStore::createAlbum(std::string_view typedName, AlbumKind kind) const {
    return m_db.immediate([&]() -> Result<CreatedAlbum> {
        auto taken = albumExists(typedName);
        if (!taken)
            return taken.error();
        // A taken name inserts nothing and answers ID 0; the transaction still commits.
        if (*taken)
            return CreatedAlbum{Added::AlreadyPresent, 0};
        auto id = nextAlbumId();
        if (!id)
            return id.error();
        if (auto stored = addAlbum(*id, typedName, kind); !stored)
            return stored.error();
        return CreatedAlbum{Added::Stored, *id};
    });
}

Result<std::int64_t> AlbumStore::entryCount(std::int16_t albumId) const {
    const auto counted =
        m_db.integer("SELECT count(*) FROM FvPages WHERE Category_ID = ?", albumId);
    if (!counted)
        return counted.error();
    // count(*) always returns a row; value_or only guards the optional.
    return counted->value_or(0);
}

Status AlbumStore::removeAlbumWithEntries(std::int16_t id) const {
    return m_db.immediate([&]() -> Status {
        // Entries go first. If either delete fails, its Status is returned and immediate rolls
        // back both.
        for (const char* sql :
             {"Delete FROM FvPages WHERE CATEGORY_ID = ?", "Delete FROM FvCategory WHERE ID = ?"})
            if (auto done = m_db.execute(sql, id); !done)
                return done;
        return success();
    });
}

Result<Added> AlbumStore::renameAlbum(std::int16_t id, std::string_view typedName) const {
    return m_db.immediate([&]() -> Result<Added> {
        // The album itself is excluded, so changing only letter case ("paris" to "Paris") is
        // allowed.
        auto taken = m_db.hasRow("SELECT * FROM FvCategory WHERE casefold(Description) = "
                                 "casefold(?) AND ID <> ?",
                                 trimBlanks(typedName), id);
        if (!taken)
            return taken.error();
        if (*taken)
            return Added::AlreadyPresent;
        if (auto renamed =
                m_db.execute("UPDATE FvCategory SET Description = ? WHERE ID = ?", typedName, id);
            !renamed)
            return renamed.error();
        // Zero changed rows means no album has this ID. The error makes immediate roll back.
        if (m_db.changes() == 0)
            return storeError("the album is no longer in the database");
        return Added::Stored;
    });
}

Result<bool> AlbumStore::entryUrlExists(std::string_view url, std::int16_t albumId) const {
    // Only entries with status 'E' count, and the trimmed address must match exactly.
    return m_db.hasRow("SELECT * FROM FvPages  WHERE URL_Description = ? AND Category_ID = ? AND "
                       "Status = 'E'",
                       trimBlanks(url), albumId);
}

Result<std::int16_t> AlbumStore::nextEntryId(std::int16_t albumId) const {
    // Entry IDs are numbered per album, so each album's first entry is 1.
    return nextAfter(m_db.integer("SELECT MAX(ID) FROM FvPages WHERE Category_ID = ?", albumId),
                     "the album has no entry number left after 32767");
}

Status AlbumStore::addEntry(std::int16_t entryId, const AlbumEntry& entry) const {
    return m_db.execute(
        "INSERT INTO FvPages (ID, Description, Url_Description, File_Title, Category_ID, "
        "Status,Created_Date,Expiry_Date,Page_Type) VALUES(?,?,?,?,?,'E',?, ?, ?)",
        entryId, entry.description, entry.url, entry.fileTitle, entry.albumId, currentLocalTime(),
        entry.expiry, entryLetterOf(entry.kind));
}

Result<Added> AlbumStore::saveEntry(const AlbumEntry& entry) const {
    return m_db.immediate([&]() -> Result<Added> {
        auto present = entryUrlExists(entry.url, entry.albumId);
        if (!present)
            return present.error();
        // An address already present is left to renewExpiredEntry, which may still answer
        // AlreadyPresent.
        if (*present)
            return renewExpiredEntry(entry);
        auto entryId = nextEntryId(entry.albumId);
        if (!entryId)
            return entryId.error();
        if (auto stored = addEntry(*entryId, entry); !stored)
            return stored.error();
        return Added::Stored;
    });
}

Result<Added> AlbumStore::renewExpiredEntry(const AlbumEntry& entry) const {
    const std::string expired(expiredCondition());
    // ?3 is the album and ?4 the trimmed address, each used several times. Only the highest-ID 'E'
    // entry with that address is updated, and only when none of those entries is unexpired. With
    // expired entries 3 and 9, entry 9 is renewed; if 9 has not expired, nothing changes.
    const std::string sql =
        "UPDATE FvPages SET Created_Date = ?1, Expiry_Date = ?2 WHERE Category_ID = ?3 AND ID = "
        "(SELECT MAX(ID) FROM FvPages WHERE URL_Description = ?4 AND Category_ID = ?3 AND "
        "Status = 'E') AND NOT EXISTS (SELECT 1 FROM FvPages WHERE URL_Description = ?4 AND "
        "Category_ID = ?3 AND Status = 'E' AND NOT " +
        expired + ")";
    if (auto renewed = m_db.execute(sql, currentLocalTime(), entry.expiry, entry.albumId,
                                    trimBlanks(entry.url));
        !renewed)
        return renewed.error();
    // changes() reports this UPDATE, so zero means a live entry already holds the address.
    return m_db.changes() > 0 ? Added::Stored : Added::AlreadyPresent;
}

Result<std::vector<std::string>> AlbumStore::albumUrls(std::int16_t albumId) const {
    // Expired entries are left out, and ORDER BY ID keeps the order of saving.
    const std::string sql = "SELECT URL_Description FROM FvPages WHERE Category_ID = ? AND NOT " +
                            std::string(expiredCondition()) + " ORDER BY ID";
    return textColumn(m_db.prepare(sql, albumId), "URL_Description");
}

Result<bool> AlbumStore::isImageListed(std::string_view url) const {
    // The trimmed address is compared exactly.
    return m_db.hasRow("SELECT * FROM ImageList WHERE Image_url = ?", trimBlanks(url));
}

Status AlbumStore::addImageToList(std::string_view url) const {
    return m_db.execute("INSERT INTO ImageList (Image_url) VALUES( ?)", url);
}

Result<Added> AlbumStore::collectImage(std::string_view url) const {
    return m_db.immediate([&]() -> Result<Added> {
        auto listed = isImageListed(url);
        if (!listed)
            return listed.error();
        if (*listed)
            return Added::AlreadyPresent;
        if (auto stored = addImageToList(url); !stored)
            return stored.error();
        // The address is inserted as given; only the lookup trims it.
        return Added::Stored;
    });
}

Result<std::vector<std::string>> AlbumStore::imageList() const {
    // Reads only the Image_url column of each row, in ID order.
    return textColumn(m_db.prepare("SELECT * FROM ImageList ORDER BY ID"), "Image_url");
}

} // namespace brisklet::albumdb
