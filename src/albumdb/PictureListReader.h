#pragma once

#include "Database.h"
#include "PictureList.h"
#include "common/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brisklet::albumdb {

// Reads the pictures of an album or of the slide-show list a page at a time, so that a list
// of any length shows at once.
class PictureListReader {
public:
    explicit PictureListReader(const Database& db) : m_db(db) {}

    // Up to `limit` pictures that pass the filter, in list order, after the one whose ID is
    // `after` (from the start without one).
    Result<std::vector<ListedPicture>> pictures(PictureList list, const PictureFilter& filter,
                                                std::optional<std::int64_t> after, int limit) const;
    Result<std::int64_t> count(PictureList list, const PictureFilter& filter) const;
    // The addresses of every picture that passes the filter, in list order.
    Result<std::vector<std::string>> addresses(PictureList list, const PictureFilter& filter) const;

private:
    const Database& m_db;
};

} // namespace brisklet::albumdb
