/*
 * Reads an album, the slide-show list or the entries without an album as rows of one shape.
 * source() gives all three the same four columns, so conditionsOf() can build one WHERE clause
 * with its values in placeholder order. Page reads, counts and address lists all reuse that
 * clause, so they agree on which pictures pass. A page continues after the last ID seen instead of
 * from an offset.
 */
#include "PictureListReader.h"

#include "AlbumlessEntries.h"
#include "Expiry.h"

#include <variant>

namespace brisklet::albumdb {
namespace {

using Value = std::variant<std::int64_t, std::string, std::chrono::year_month_day>;

// The WHERE clause of a filtered list with the values it binds, in order.
struct Conditions {
    std::string sql;
    // Values follow the order their placeholders take in sql; a condition without a placeholder
    // adds no value.
    std::vector<Value> values;

    void add(std::string_view condition) {
        // The first condition opens the clause and each later one joins with AND; with no
        // conditions, sql stays empty and the query has no WHERE.
        sql += sql.empty() ? " WHERE " : " AND ";
        sql += condition;
    }
    void add(std::string_view condition, Value value) {
        add(condition);
        values.push_back(std::move(value));
    }
};

// The slide-show list and the pictures without an album read with the columns of an album's
// entries, so one statement serves all three. The slide-show list has no dates, so it never
// expires; the entry numbers of the pictures without an album repeat, so their row IDs stand in.
std::string source(PictureList list) {
    switch (list.kind) {
    case PictureList::Kind::SlideShow:
        return "(SELECT ID, Image_url AS URL_Description, NULL AS Created_Date, "
               "NULL AS Expiry_Date FROM ImageList)";
    case PictureList::Kind::WithoutAlbum:
        return "(SELECT rowid AS ID, URL_Description, Created_Date, Expiry_Date FROM FvPages "
               "WHERE " +
               std::string(albumlessCondition()) + ")";
    case PictureList::Kind::Album:
        break;
    }
    return "FvPages";
}

// LIKE reads % and _ as wildcards: the text typed is matched as it stands.
std::string containing(std::string_view text) {
    std::string pattern = "%";
    for (const char c : text) {
        // Example: 50%_off becomes %50\%\_off%, and the ESCAPE '\' in conditionsOf() makes each
        // escaped character match only itself, the backslash included.
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

Conditions conditionsOf(PictureList list, const PictureFilter& filter) {
    Conditions where;
    if (list.isAlbum())
        where.add("Category_ID = ?", std::int64_t{list.albumId});
    if (!filter.addressText.empty())
        where.add("URL_Description LIKE ? ESCAPE '\\'", containing(filter.addressText));
    if (filter.addedFrom)
        where.add("Created_Date >= ?", *filter.addedFrom);
    if (filter.addedTo)
        where.add("Created_Date < date(?, '+1 day')", *filter.addedTo);
    const std::string expired(expiredCondition());
    // An entry with no expiry date makes the condition false rather than NULL, so NOT keeps it
    // among the entries that are not expired.
    if (filter.expiry == PictureFilter::Expiry::Expired)
        where.add(expired);
    else if (filter.expiry == PictureFilter::Expiry::NotExpired)
        where.add("NOT " + expired);
    return where;
}

} // namespace

Result<std::vector<ListedPicture>> PictureListReader::pictures(PictureList list,
                                                               const PictureFilter& filter,
                                                               std::optional<std::int64_t> after,
                                                               int limit) const {
    Conditions where = conditionsOf(list, filter);
    // Added after the filter, so its value follows the filter's values, and the limit binds after
    // all of them.
    if (after)
        where.add("ID > ?", *after);
    auto query = m_db.prepare("SELECT ID, URL_Description, Created_Date, Expiry_Date, " +
                                  std::string(expiredCondition()) + " FROM " + source(list) +
                                  where.sql + " ORDER BY ID LIMIT ?",
                              where.values, limit);
    if (!query)
        return query.error();
    std::vector<ListedPicture> pictures;
    auto walked = query->forEachRow([&] {
        // Column 4 is the expired condition judged for each row, 1 or 0.
        pictures.push_back({{query->integer(0), query->text(1)},
                            query->moment(2),
                            query->moment(3),
                            query->integer(4) != 0});
    });
    if (!walked)
        return walked.error();
    return pictures;
}

Result<std::int64_t> PictureListReader::count(PictureList list, const PictureFilter& filter) const {
    const Conditions where = conditionsOf(list, filter);
    // Uses the same conditions as pictures() without the paging, so the count matches the pages
    // read.
    const auto counted =
        m_db.integer("SELECT count(*) FROM " + source(list) + where.sql, where.values);
    if (!counted)
        return counted.error();
    return counted->value_or(0);
}

Result<std::vector<std::string>> PictureListReader::addresses(PictureList list,
                                                              const PictureFilter& filter) const {
    const Conditions where = conditionsOf(list, filter);
    auto query = m_db.prepare(
        "SELECT URL_Description FROM " + source(list) + where.sql + " ORDER BY ID", where.values);
    if (!query)
        return query.error();
    std::vector<std::string> found;
    auto walked = query->forEachRow([&] { found.push_back(query->text(0)); });
    if (!walked)
        return walked.error();
    return found;
}

} // namespace brisklet::albumdb
