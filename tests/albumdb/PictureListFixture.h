#pragma once

#include "albumdb/AlbumStore.h"
#include "albumdb/Database.h"
#include "albumdb/PictureList.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace brisklet::test {

// A fresh album database file with helpers to lay out albums, entries and the slide-show list
// as earlier runs would have left them, and to read them back.
class PictureListFixture : public ::testing::Test {
protected:
    PictureListFixture() : db(std::move(*albumdb::Database::open(folder.database()))) {}

    void exec(const std::string& sql) { ASSERT_TRUE(db.execute(sql).ok()) << sql; }

    std::int64_t count(const std::string& sql) {
        auto query = db.prepare(sql);
        EXPECT_TRUE(query.ok()) << sql;
        EXPECT_TRUE(*query->step()) << sql;
        return query->integer(0);
    }

    std::int16_t album(const std::string& name) {
        auto created = albumdb::AlbumStore(db).createAlbum(name, albumdb::AlbumKind::Picture);
        EXPECT_TRUE(created.ok());
        return created->id;
    }

    // An entry saved on `added`, with an expiry date or none; answers its key.
    albumdb::PictureKey entry(std::int16_t albumId, const std::string& url,
                              const std::string& added = "2024-05-01 10:00:00",
                              std::optional<std::string> expiry = std::nullopt) {
        const auto id = *albumdb::AlbumStore(db).nextEntryId(albumId);
        EXPECT_TRUE(db.execute("INSERT INTO FvPages (ID, Description, URL_Description, "
                               "File_Title, Category_ID, Status, Created_Date, Expiry_Date, "
                               "Page_Type) VALUES (?, 'kept', ?, 'title', ?, 'E', ?, ?, 'I')",
                               id, url, albumId, added, expiry)
                        .ok());
        return {id, url};
    }

    albumdb::PictureKey listed(const std::string& url) {
        EXPECT_TRUE(albumdb::AlbumStore(db).addImageToList(url).ok());
        return {count("SELECT max(ID) FROM ImageList"), url};
    }

    // The album's addresses in entry order.
    std::vector<std::string> urlsOf(std::int16_t albumId) {
        return column("SELECT URL_Description FROM FvPages WHERE Category_ID = " +
                      std::to_string(albumId) + " ORDER BY ID");
    }

    std::vector<std::string> slideShow() {
        return column("SELECT Image_url FROM ImageList ORDER BY ID");
    }

    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> values;
        auto query = db.prepare(sql);
        EXPECT_TRUE(query.ok()) << sql;
        EXPECT_TRUE(query->forEachRow([&] { values.push_back(query->text(0)); }).ok());
        return values;
    }

    TempProgramFolder folder;
    albumdb::Database db;
};

} // namespace brisklet::test
