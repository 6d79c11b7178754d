#include "AlbumStore.h"

#include "Expiry.h"
#include "common/Text.h"

#include <chrono>
#include <ctime>
#include <limits>

namespace brisklet::albumdb {
namespace {

// The error number of an integer overflow.
constexpr int kOverflowError = 6;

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

std::int64_t flag(bool value) {
    return value ? 1 : 0;
}

} // namespace

Result<std::vector<Album>> AlbumStore::albums(AlbumKind kind) const {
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

Result<bool> AlbumStore::exists(std::string_view sql, std::string_view text,
                                std::optional<std::int16_t> albumId) const {
    auto query = m_db.prepare(sql);
    if (!query)
        return query.error();
    query->bind(1, trimBlanks(text));
    if (albumId)
        query->bind(2, std::int64_t{*albumId});
    return query->step();
}

Result<bool> AlbumStore::albumExists(std::string_view name) const {
    return exists("SELECT * FROM FvCategory  WHERE casefold(Description) = casefold(?)", name,
                  std::nullopt);
}

Result<std::int16_t> AlbumStore::nextId(std::string_view sql, std::optional<std::int16_t> albumId,
                                        std::string_view what) const {
    auto query = m_db.prepare(sql);
    if (!query)
        return query.error();
    if (albumId)
        query->bind(1, std::int64_t{*albumId});
    auto row = query->step();
    if (!row)
        return row.error();
    if (query->isNull(0))
        return std::int16_t{1};
    const std::int64_t next = query->integer(0) + 1;
    if (next > std::numeric_limits<std::int16_t>::max())
        return Error{kOverflowError, "Overflow: " + std::string(what)};
    return static_cast<std::int16_t>(next);
}

Result<std::int16_t> AlbumStore::nextAlbumId() const {
    return nextId("SELECT MAX(ID) FROM (SELECT MAX(ID) AS ID FROM FvCategory "
                  "UNION ALL SELECT MAX(Category_ID) FROM FvPages)",
                  std::nullopt, "there is no album number left after 32767.");
}

Status AlbumStore::addAlbum(std::int16_t id, std::string_view name, AlbumKind kind) const {
    auto insert = m_db.prepare("INSERT INTO FvCategory(ID, Description, Status,is_video,"
                               "is_picture, Is_Content) VALUES(?,?,'E',?,?,? )");
    if (!insert)
        return insert.error();
    const auto flags = flagsOf(kind);
    insert->bind(1, std::int64_t{id})
        .bind(2, name)
        .bind(3, flag(flags.isVideo))
        .bind(4, flag(flags.isPicture))
        .bind(5, flag(flags.isContent));
    return insert->run();
}

Result<CreatedAlbum> AlbumStore::createAlbum(std::string_view typedName, AlbumKind kind) const {
    return m_db.immediate([&]() -> Result<CreatedAlbum> {
        auto taken = albumExists(typedName);
        if (!taken)
            return taken.error();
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

Status AlbumStore::removeAlbumKeepingEntries(std::int16_t id) const {
    auto remove = m_db.prepare("DELETE FROM FvCategory WHERE ID = ?");
    if (!remove)
        return remove.error();
    remove->bind(1, std::int64_t{id});
    return remove->run();
}

Status AlbumStore::removeAlbumWithEntries(std::int16_t id) const {
    return m_db.immediate([&]() -> Status {
        for (const char* sql :
             {"Delete FROM FvPages WHERE CATEGORY_ID = ?", "Delete FROM FvCategory WHERE ID = ?"}) {
            auto remove = m_db.prepare(sql);
            if (!remove)
                return remove.error();
            remove->bind(1, std::int64_t{id});
            if (auto done = remove->run(); !done)
                return done;
        }
        return success();
    });
}

Result<Added> AlbumStore::renameAlbum(std::int16_t id, std::string_view typedName) const {
    return m_db.immediate([&]() -> Result<Added> {
        auto taken = m_db.prepare("SELECT * FROM FvCategory WHERE casefold(Description) = "
                                  "casefold(?) AND ID <> ?");
        if (!taken)
            return taken.error();
        taken->bind(1, trimBlanks(typedName)).bind(2, std::int64_t{id});
        auto found = taken->step();
        if (!found)
            return found.error();
        if (*found)
            return Added::AlreadyPresent;
        auto rename = m_db.prepare("UPDATE FvCategory SET Description = ? WHERE ID = ?");
        if (!rename)
            return rename.error();
        rename->bind(1, typedName).bind(2, std::int64_t{id});
        if (auto renamed = rename->run(); !renamed)
            return renamed.error();
        if (m_db.changes() == 0)
            return Error{0, "The album is no longer in the database."};
        return Added::Stored;
    });
}

Result<bool> AlbumStore::entryUrlExists(std::string_view url, std::int16_t albumId) const {
    return exists("SELECT * FROM FvPages  WHERE URL_Description = ? AND Category_ID = ? AND "
                  "Status = 'E'",
                  url, albumId);
}

Result<bool> AlbumStore::entryDescriptionExists(std::string_view description,
                                                std::int16_t albumId) const {
    return exists("SELECT * FROM FvPages  WHERE casefold(Description) = casefold(?) AND "
                  "Category_ID = ? AND Status='E'",
                  description, albumId);
}

Result<std::int16_t> AlbumStore::nextEntryId(std::int16_t albumId) const {
    return nextId("SELECT MAX(ID) FROM FvPages WHERE Category_ID = ?", albumId,
                  "the album has no entry number left after 32767.");
}

Status AlbumStore::addEntry(std::int16_t entryId, const AlbumEntry& entry) const {
    auto insert = m_db.prepare(
        "INSERT INTO FvPages (ID, Description, Url_Description, File_Title, Category_ID, "
        "Status,Created_Date,Expiry_Date,Page_Type) VALUES(?,?,?,?,?,'E',?, ?, ?)");
    if (!insert)
        return insert.error();
    insert->bind(1, std::int64_t{entryId})
        .bind(2, entry.description)
        .bind(3, entry.url)
        .bind(4, entry.fileTitle)
        .bind(5, std::int64_t{entry.albumId})
        .bind(6, currentDateTimeText());
    if (entry.expiry)
        insert->bind(7, *entry.expiry);
    else
        insert->bindNull(7);
    insert->bind(8, entryLetterOf(entry.kind));
    return insert->run();
}

Result<Added> AlbumStore::saveEntry(const AlbumEntry& entry) const {
    return m_db.immediate([&]() -> Result<Added> {
        auto present = entryUrlExists(entry.url, entry.albumId);
        if (!present)
            return present.error();
        if (*present)
            return Added::AlreadyPresent;
        auto entryId = nextEntryId(entry.albumId);
        if (!entryId)
            return entryId.error();
        if (auto stored = addEntry(*entryId, entry); !stored)
            return stored.error();
        return Added::Stored;
    });
}

Result<std::vector<std::string>> AlbumStore::textColumn(std::string_view sql,
                                                        std::string_view column,
                                                        std::optional<std::int16_t> albumId) const {
    auto query = m_db.prepare(sql);
    if (!query)
        return query.error();
    if (albumId)
        query->bind(1, std::int64_t{*albumId});
    const int index = query->columnIndex(column);
    std::vector<std::string> values;
    auto walked = query->forEachRow([&] { values.push_back(query->text(index)); });
    if (!walked)
        return walked.error();
    return values;
}

Result<std::vector<std::string>> AlbumStore::albumUrls(std::int16_t albumId) const {
    return textColumn("SELECT URL_Description FROM FvPages WHERE Category_ID = ? AND NOT " +
                          std::string(expiredCondition()) + " ORDER BY ID",
                      "URL_Description", albumId);
}

Result<bool> AlbumStore::isImageListed(std::string_view url) const {
    return exists("SELECT * FROM ImageList WHERE Image_url = ?", url, std::nullopt);
}

Status AlbumStore::addImageToList(std::string_view url) const {
    auto insert = m_db.prepare("INSERT INTO ImageList (Image_url) VALUES( ?)");
    if (!insert)
        return insert.error();
    insert->bind(1, url);
    return insert->run();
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
        return Added::Stored;
    });
}

Result<std::vector<std::string>> AlbumStore::imageList() const {
    return textColumn("SELECT * FROM ImageList ORDER BY ID", "Image_url", std::nullopt);
}

std::string currentDateTimeText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[20];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace brisklet::albumdb
