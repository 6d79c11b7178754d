#pragma once

#include "Database.h"
#include "PictureList.h"
#include "common/Result.h"

#include <optional>
#include <vector>

namespace brisklet::albumdb {

// The order of the slide-show list, which is the order the slide show plays. The row IDs of
// ImageList hold it: a new picture gets the next one and plays last, and a rearranged list
// hands its IDs out anew in the new order.
class SlideShowOrder {
public:
    explicit SlideShowOrder(const Database& db) : m_db(db) {}

    // Moves pictures of the list, in the order given, to stand just before `before` (at the
    // end without one, or when it is gone), in one transaction. Pictures changed or removed
    // elsewhere meanwhile are passed over. Answers the pictures moved under their new IDs.
    Result<std::vector<PictureKey>> move(const std::vector<PictureKey>& pictures,
                                         const std::optional<PictureKey>& before) const;

private:
    Result<std::vector<PictureKey>> currentOrder() const;
    Status renumber(const std::vector<PictureKey>& from, const std::vector<PictureKey>& to) const;

    const Database& m_db;
};

} // namespace brisklet::albumdb
