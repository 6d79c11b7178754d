/*
 * Reorders the slide-show list, whose order is the ascending order of its row IDs. Inside one
 * immediate transaction, move() reads the current order and keeps only the asked pictures the list
 * still holds. It cuts them out, puts them back before a given picture, then hands the existing
 * IDs out again place by place through renumber(). It answers the moved pictures' new keys, since
 * their IDs change.
 */
#include "SlideShowOrder.h"

#include <limits>
#include <set>
#include <utility>

namespace brisklet::albumdb {
namespace {

using Key = std::pair<std::int64_t, std::string>;

Key keyOf(const PictureKey& picture) {
    return {picture.id, picture.url};
}

std::set<Key> keysOf(const std::vector<PictureKey>& pictures) {
    std::set<Key> keys;
    for (const PictureKey& picture : pictures)
        keys.insert(keyOf(picture));
    return keys;
}

// The pictures asked for that the list holds, each once, in the order asked.
std::vector<PictureKey> presentOnce(const std::vector<PictureKey>& pictures,
                                    const std::vector<PictureKey>& order) {
    const std::set<Key> present = keysOf(order);
    std::set<Key> seen;
    std::vector<PictureKey> found;
    // Example: asking for C, A, C and X, where X is not in the list, gives C, A.
    for (const PictureKey& picture : pictures)
        if (present.contains(keyOf(picture)) && seen.insert(keyOf(picture)).second)
            found.push_back(picture);
    return found;
}

// The list with the moved pictures taken out and put back before `before`.
std::vector<PictureKey> rearranged(const std::vector<PictureKey>& order,
                                   const std::vector<PictureKey>& moved,
                                   const std::optional<PictureKey>& before) {
    const std::set<Key> movedKeys = keysOf(moved);
    std::vector<PictureKey> rest;
    std::optional<std::size_t> insertAt;
    // Example: with order A B C D, moving D A before C leaves rest as B C with insertAt 1, giving
    // B D A C. When before is itself moved, the place it would have had is kept; without before,
    // or when it is gone, the moved pictures go to the end.
    for (const PictureKey& picture : order) {
        if (before && picture == *before)
            insertAt = rest.size();
        if (!movedKeys.contains(keyOf(picture)))
            rest.push_back(picture);
    }
    const auto at = static_cast<std::ptrdiff_t>(insertAt.value_or(rest.size()));
    rest.insert(rest.begin() + at, moved.begin(), moved.end());
    return rest;
}

} // namespace

Result<std::vector<PictureKey>>
SlideShowOrder::move(const std::vector<PictureKey>& pictures,
                     const std::optional<PictureKey>& before) const {
    return m_db.immediate([&]() -> Result<std::vector<PictureKey>> {
        auto order = currentOrder();
        if (!order)
            return order.error();
        const std::vector<PictureKey> moved = presentOnce(pictures, *order);
        const std::vector<PictureKey> arranged = rearranged(*order, moved, before);
        if (auto renumbered = renumber(arranged, *order); !renumbered)
            return renumbered.error();
        const std::set<Key> movedKeys = keysOf(moved);
        std::vector<PictureKey> movedNow;
        // Each place keeps its old ID, so with IDs 1 to 4 for A to D, the order B D A C answers D
        // as 2 and A as 3.
        for (std::size_t place = 0; place < arranged.size(); ++place)
            if (movedKeys.contains(keyOf(arranged[place])))
                movedNow.push_back({(*order)[place].id, arranged[place].url});
        return movedNow;
    });
}

Result<std::vector<PictureKey>> SlideShowOrder::currentOrder() const {
    auto query = m_db.prepare("SELECT ID, Image_url FROM ImageList ORDER BY ID");
    if (!query)
        return query.error();
    std::vector<PictureKey> order;
    auto walked = query->forEachRow([&] { order.push_back({query->integer(0), query->text(1)}); });
    if (!walked)
        return walked.error();
    return order;
}

// The picture standing at each place of `arranged` takes the ID of that place in `order`
// (ascending). IDs stay unique at every step: the rows that change go aside above the largest
// ID first, then take their new IDs.
Status SlideShowOrder::renumber(const std::vector<PictureKey>& arranged,
                                const std::vector<PictureKey>& order) const {
    if (order.empty())
        return success();
    // The aside IDs reach the largest ID plus the list's length, which must fit in int64.
    if (order.back().id >
        std::numeric_limits<std::int64_t>::max() - static_cast<std::int64_t>(order.size()) - 1)
        return Error{0, "The slide-show list cannot be rearranged: its row IDs are too large."};
    const std::int64_t aside = order.back().id + 1;
    auto update = m_db.prepare("UPDATE ImageList SET ID = ? WHERE ID = ?");
    if (!update)
        return update.error();
    const auto setId = [&](std::int64_t from, std::int64_t to) {
        return update->bindAll(to, from).run();
    };
    // Pass one parks each changed row at aside plus its place, and pass two brings it down to its
    // place's ID; rows already at their place skip both passes. Example: IDs 1 2 3 4 arranged as 2
    // 4 1 3 go to 5 6 7 8, then to 1 2 3 4.
    for (const bool goingAside : {true, false})
        for (std::size_t place = 0; place < order.size(); ++place) {
            if (arranged[place].id == order[place].id)
                continue;
            const std::int64_t placeAside = aside + static_cast<std::int64_t>(place);
            auto done = goingAside ? setId(arranged[place].id, placeAside)
                                   : setId(placeAside, order[place].id);
            if (!done)
                return done;
        }
    return success();
}

} // namespace brisklet::albumdb
