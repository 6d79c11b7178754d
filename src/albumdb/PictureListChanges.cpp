/*
 * Carries out the album manager's edits to albums, the slide-show list and entries without an
 * album. A picture is matched by its number and its address together, so a row changed elsewhere
 * matches nothing: removals and expiry changes count it as zero rows, and a transfer counts it as
 * gone. Single-statement edits go through changeEach(). A transfer builds a TransferRun, which
 * prepares its statements once and then, for each picture, checks the source, checks the target,
 * inserts, and for a move deletes.
 */
#include "PictureListChanges.h"

#include "AlbumKind.h"
#include "AlbumStore.h"
#include "AlbumlessEntries.h"
#include "DatabaseError.h"
#include "Expiry.h"
#include "StoredDate.h"

#include <limits>

namespace brisklet::albumdb {
namespace {

// Statements over one picture number their values alike: ?1 the album, ?2 the entry number
// (the row ID in the slide-show list), ?3 the address; any more values follow from ?4.
template <typename... More>
Statement& bindKey(Statement& statement, PictureList list, const PictureKey& picture,
                   const More&... more) {
    // All three key values are bound even when a statement names only some of ?1 to ?3, so one
    // binder fits every statement here.
    return statement.bindAll(list.albumId, picture.id, picture.url, more...);
}

// The row of the picture a key names, over the values bindKey() binds.
std::string pictureCondition(PictureList list) {
    switch (list.kind) {
    case PictureList::Kind::SlideShow:
        return "ID = ?2 AND Image_url = ?3";
    case PictureList::Kind::WithoutAlbum:
        return "rowid = ?2 AND URL_Description = ?3 AND " + std::string(albumlessCondition());
    case PictureList::Kind::Album:
        break;
    }
    return "Category_ID = ?1 AND ID = ?2 AND URL_Description = ?3";
}

std::string removeSql(PictureList list) {
    return std::string(list.isSlideShow() ? "DELETE FROM ImageList" : "DELETE FROM FvPages") +
           " WHERE " + pictureCondition(list);
}

// Runs `sql` once for each picture, with the same further values, all in one transaction;
// answers the rows it changed.
template <typename... More>
Result<std::int64_t> changeEach(const Database& db, std::string_view sql, PictureList list,
                                const std::vector<PictureKey>& pictures, const More&... more) {
    // The statement is prepared once and rebound for each picture; changes() after each run counts
    // only that run's rows, so a picture no longer there adds zero.
    return db.immediate([&]() -> Result<std::int64_t> {
        auto change = db.prepare(sql);
        if (!change)
            return change.error();
        std::int64_t changed = 0;
        for (const PictureKey& picture : pictures) {
            if (auto done = bindKey(*change, list, picture, more...).run(); !done)
                return done.error();
            changed += db.changes();
        }
        return changed;
    });
}

// What an album entry keeps when it moves or is copied: its dates as stored, so that a text
// that names no date stays as it was.
struct KeptEntry {
    std::string description;
    std::string fileTitle;
    // These defaults stand for a picture from the slide-show list, which has none of these
    // columns: an entry of status E and of picture kind, with an empty description and file title.
    std::string status = "E";
    std::string created;
    std::optional<std::string> expiry;
    std::string pageType{entryLetterOf(AlbumKind::Picture)};
};

// One move or copy: the statements it runs for each picture, prepared once.
class TransferRun {
public:
    TransferRun(const Database& db, PictureList from, PictureList to, Transfer how)
        : m_db(db), m_from(from), m_to(to), m_how(how) {}

    // The list of pictures without an album is refused as a target before anything is prepared.
    // All four statements are prepared before any is checked, and the first failure is answered in
    // this order: source lookup, target lookup, insert, removal.
    Status prepare() {
        if (!m_to.takesPictures())
            return storeError("pictures go only to an album or to the slide-show list");
        // From the slide-show list only the ID is read, since the lookup there only proves the row
        // still stands.
        auto present = m_db.prepare(
            (m_from.isSlideShow()
                 ? "SELECT ID FROM ImageList WHERE "
                 : "SELECT Description, File_Title, Status, Created_Date, Expiry_Date, Page_Type "
                   "FROM FvPages WHERE ") +
            pictureCondition(m_from));
        // In an album, only entries of status E count as already holding the address.
        auto taken = m_db.prepare(m_to.isSlideShow()
                                      ? "SELECT 1 FROM ImageList WHERE Image_url = ?3"
                                      : "SELECT 1 FROM FvPages WHERE URL_Description = ?3 AND "
                                        "Category_ID = ?1 AND Status = 'E'");
        // ?2 is the new entry number, and ?4 to ?9 are the kept fields in the order add() binds
        // them.
        auto insert = m_db.prepare(
            m_to.isSlideShow()
                ? "INSERT INTO ImageList (Image_url) VALUES (?3)"
                : "INSERT INTO FvPages (ID, Description, Url_Description, File_Title, Category_ID, "
                  "Status, Created_Date, Expiry_Date, Page_Type) VALUES "
                  "(?2,?4,?3,?5,?1,?6,?7,?8,?9)");
        auto remove = m_db.prepare(removeSql(m_from));
        for (auto* prepared : {&present, &taken, &insert, &remove})
            if (!*prepared)
                return prepared->error();
        m_present.emplace(std::move(*present));
        m_taken.emplace(std::move(*taken));
        m_insert.emplace(std::move(*insert));
        m_remove.emplace(std::move(*remove));
        return success();
    }

    // Each picture lands in exactly one count. A picture missing from the source is counted as
    // gone before the target is asked, and one the target already holds stays where it is, even
    // for a move. The copy is inserted before the source row is deleted, and a failure in either
    // returns its error to the caller's transaction.
    Status transfer(const PictureKey& picture) {
        auto kept = find(picture);
        if (!kept)
            return kept.error();
        if (!*kept) {
            ++m_outcome.gone;
            return success();
        }
        auto taken = isTaken(picture);
        if (!taken)
            return taken.error();
        if (*taken) {
            ++m_outcome.alreadyThere;
            return success();
        }
        if (auto added = add(picture, **kept); !added)
            return added;
        if (m_how == Transfer::Move) {
            if (auto removed = bindKey(*m_remove, m_from, picture).run(); !removed)
                return removed;
        }
        ++m_outcome.done;
        return success();
    }

    const TransferOutcome& outcome() const { return m_outcome; }

private:
    // The picture as it stands in the list it comes from; none when it is no longer there.
    Result<std::optional<KeptEntry>> find(const PictureKey& picture) {
        auto row = bindKey(*m_present, m_from, picture).step();
        if (!row)
            return row.error();
        if (!*row)
            return std::optional<KeptEntry>();
        KeptEntry kept = read();
        // Reset only after the columns are read, since a reset drops the current row.
        m_present->reset();
        return std::optional<KeptEntry>(std::move(kept));
    }

    KeptEntry read() const {
        KeptEntry kept;
        if (m_from.isSlideShow()) {
            // A slide-show picture has no date, so it is saved as of now in the stored text form.
            kept.created = storedText(currentLocalTime());
            return kept;
        }
        kept.description = m_present->text(0);
        kept.fileTitle = m_present->text(1);
        kept.status = m_present->text(2);
        kept.created = m_present->text(3);
        // A NULL expiry stays none rather than becoming empty text, so the copy never expires
        // either.
        if (!m_present->isNull(4))
            kept.expiry = m_present->text(4);
        kept.pageType = m_present->text(5);
        return kept;
    }

    // The target album's next entry number, asked of the store once and counted on from there;
    // at the last number the store is asked again, and says there is none left.
    Result<std::int64_t> nextEntryId() {
        // The slide-show insert never reads ?2, so any number serves there.
        if (!m_to.isAlbum())
            return std::int64_t{0};
        // Example: the store answers 32766. The next two adds use 32766 and 32767, which leaves
        // the counter at 32768, above the int16 range, so the third add asks the store again.
        if (!m_nextEntryId || *m_nextEntryId > std::numeric_limits<std::int16_t>::max()) {
            auto next = AlbumStore(m_db).nextEntryId(m_to.albumId);
            if (!next)
                return next.error();
            m_nextEntryId = *next;
        }
        return (*m_nextEntryId)++;
    }

    Result<bool> isTaken(const PictureKey& picture) {
        auto found = bindKey(*m_taken, m_to, picture).step();
        // Reset right after the step, whose answer is already in hand, so the statement is free
        // for the next picture.
        m_taken->reset();
        return found;
    }

    Status add(const PictureKey& picture, const KeptEntry& kept) {
        auto entryId = nextEntryId();
        if (!entryId)
            return entryId.error();
        const PictureKey added{*entryId, picture.url};
        if (m_to.isSlideShow())
            return bindKey(*m_insert, m_to, added).run();
        return bindKey(*m_insert, m_to, added, kept.description, kept.fileTitle, kept.status,
                       kept.created, kept.expiry, kept.pageType)
            .run();
    }

    const Database& m_db;
    PictureList m_from;
    PictureList m_to;
    Transfer m_how;
    std::optional<Statement> m_present;
    std::optional<Statement> m_taken;
    std::optional<Statement> m_insert;
    std::optional<Statement> m_remove;
    std::optional<std::int64_t> m_nextEntryId;
    TransferOutcome m_outcome;
};

// The tail shared by countExpired() and removeExpired(), so both judge the same entries; with an
// album it opens with one placeholder for the album's ID.
std::string expiredEntries(std::optional<std::int16_t> albumId) {
    return " FROM FvPages WHERE " + std::string(albumId ? "Category_ID = ? AND " : "") +
           std::string(expiredCondition());
}

} // namespace

Result<std::int64_t> PictureListChanges::remove(PictureList list,
                                                const std::vector<PictureKey>& pictures) const {
    return changeEach(m_db, removeSql(list), list, pictures);
}

Result<TransferOutcome> PictureListChanges::transfer(PictureList from,
                                                     const std::vector<PictureKey>& pictures,
                                                     PictureList to, Transfer how) const {
    // Nothing is read or written: every picture counts as already there, so four keys answer {0,
    // 4, 0}.
    if (from == to)
        return TransferOutcome{0, static_cast<std::int64_t>(pictures.size()), 0};
    return m_db.immediate([&]() -> Result<TransferOutcome> {
        TransferRun run(m_db, from, to, how);
        if (auto prepared = run.prepare(); !prepared)
            return prepared.error();
        for (const PictureKey& picture : pictures)
            if (auto moved = run.transfer(picture); !moved)
                return moved.error();
        return run.outcome();
    });
}

Result<std::int64_t>
PictureListChanges::setExpiry(PictureList list, const std::vector<PictureKey>& pictures,
                              std::optional<std::chrono::local_seconds> expiry) const {
    return changeEach(m_db, "UPDATE FvPages SET Expiry_Date = ?4 WHERE " + pictureCondition(list),
                      list, pictures, expiry);
}

Result<std::int64_t> PictureListChanges::countExpired(std::optional<std::int16_t> albumId) const {
    const std::string sql = "SELECT count(*)" + expiredEntries(albumId);
    // The album ID is bound only when expiredEntries() wrote its placeholder.
    const auto expired = albumId ? m_db.integer(sql, *albumId) : m_db.integer(sql);
    if (!expired)
        return expired.error();
    // A query that answers no row counts as zero.
    return expired->value_or(0);
}

Result<std::int64_t> PictureListChanges::removeExpired(std::optional<std::int16_t> albumId) const {
    return m_db.immediate([&]() -> Result<std::int64_t> {
        const std::string sql = "DELETE" + expiredEntries(albumId);
        if (auto done = albumId ? m_db.execute(sql, *albumId) : m_db.execute(sql); !done)
            return done.error();
        // Read right after the one DELETE, so it counts only the entries that statement removed.
        return m_db.changes();
    });
}

} // namespace brisklet::albumdb
