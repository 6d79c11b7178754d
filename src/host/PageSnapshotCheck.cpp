/*
 * Checks a page's snapshot while it is read, value by value, with a SnapshotReader driving the
 * caller's JsonReader. read() walks the top-level object; object() holds an object to an exact set
 * of member names and list() holds an array to a count. Both call back into picture(),
 * candidate(), address() and wholeNumber() for each value. A check that fails calls refuse(),
 * which keeps only the first reason and answers false. That false passes up through the JsonReader
 * callbacks, which stops the reading, and the outer object() and list() add their own reasons only
 * when none is kept yet.
 */
#include "PageSnapshotCheck.h"

#include "AddressRules.h"
#include "pages/HarvestedPicture.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>

namespace brisklet::host {
namespace {

// The top-level members that must all be present; "candidates" may stand beside them but is not
// required.
constexpr std::array<std::string_view, 5> kSnapshotMembers = {"url", "images", "allLength",
                                                              "embedSources", "iframeSources"};
constexpr std::array<std::string_view, 5> kPictureMembers = {"src", "width", "height", "failed",
                                                             "fileSize"};
constexpr std::array<std::string_view, 7> kCandidateMembers = {
    "src", "kind", "width", "height", "naturalWidth", "naturalHeight", "fileSize"};
// Snapshots of scripts that harvest no candidates have none.
constexpr std::string_view kCandidates = "candidates";

// Reads one snapshot; the first refusal is kept.
class SnapshotReader {
public:
    explicit SnapshotReader(JsonReader& json) : m_json(json) {}

    Status read() {
        // "it" names the snapshot itself in refusals, as in "it has the unexpected member ...".
        const bool read = object(
            "it", kSnapshotMembers,
            [this](const std::string& name) {
                if (name == "url")
                    return pageAddress();
                if (name == "images")
                    return list(name, kMostSnapshotPictures,
                                [this](std::size_t index) { return picture(index); });
                if (name == "allLength")
                    return wholeNumber("its \"allLength\"");
                if (name == kCandidates)
                    return list(name, kMostSnapshotCandidates,
                                [this](std::size_t index) { return candidate(index); });
                // Only "embedSources" and "iframeSources" reach this, since object() refuses any
                // other name before calling the member reader.
                return list(name, kMostSnapshotPlayers, [this, &name](std::size_t) {
                    return address("an address in \"" + name + "\"", kMaxInPageAddressSize);
                });
            },
            kCandidates);
        if (read)
            return success();
        return Error{0, "the page's snapshot is refused: " +
                            m_refusal.value_or("it is not a JSON object")};
    }

private:
    // An object of exactly `members`, each read by `member`; `subject` names it in refusals.
    // An object of exactly `members` and, if it has it, `optional`; each read by `member`.
    template <std::size_t Count, typename Member>
    bool object(const std::string& subject, const std::array<std::string_view, Count>& members,
                Member member, std::string_view optional = {}) {
        // Names seen so far, so that a repeated name is refused by name, and so that the required
        // members can be checked once the object is read.
        std::set<std::string> found;
        const bool read = m_json.object([&](const std::string& name) {
            // An empty `optional` allows no extra member.
            const bool expected = std::ranges::find(members, name) != members.end() ||
                                  (!optional.empty() && name == optional);
            if (!expected)
                return refuse(subject + " has the unexpected member " + jsonString(name));
            if (!found.insert(name).second)
                return refuse(subject + " has the member " + jsonString(name) + " twice");
            return member(name);
        });
        // Also reached after a member's refusal; refuse() then keeps that earlier, more precise
        // reason.
        if (!read)
            return refuse(subject + " is not an object of the expected members");
        // Only the required members are looked for, so a missing "candidates" passes.
        for (const auto name : members) {
            if (!found.contains(std::string(name)))
                return refuse(subject + " has no member \"" + std::string(name) + "\"");
        }
        return true;
    }

    template <typename Item> bool list(const std::string& name, std::size_t most, Item item) {
        std::size_t count = 0;
        const bool read = m_json.array([&] {
            // Tested before the item is read, so with `most` 2 a third item is refused unread.
            if (count == most)
                return refuse("it holds more than " + std::to_string(most) + " " + name);
            // Indexes start at 0; picture() and candidate() show them from 1 in refusals.
            return item(count++);
        });
        return read || refuse("its \"" + name + "\" is not a list");
    }

    bool picture(std::size_t index) {
        const std::string subject = "picture " + std::to_string(index + 1);
        return object(subject, kPictureMembers, [&](const std::string& name) {
            const std::string what = subject + "'s \"" + name + "\"";
            // Read only to check that the value is true or false.
            bool failed = false;
            if (name == "src")
                return address(what, kMaxInPageAddressSize);
            if (name == "failed")
                return m_json.boolean(failed) || refuse(what + " is not true or false");
            // nextIsNull only looks ahead; null() then reads the null. Only "fileSize" may be
            // null; the other members must be whole numbers.
            if (name == "fileSize" && m_json.nextIsNull())
                return m_json.null();
            return wholeNumber(what);
        });
    }

    bool candidate(std::size_t index) {
        const std::string subject = "candidate " + std::to_string(index + 1);
        return object(subject, kCandidateMembers, [&](const std::string& name) {
            const std::string what = subject + "'s \"" + name + "\"";
            if (name == "src")
                return address(what, kMaxInPageAddressSize);
            if (name == "kind")
                return kind(what);
            // Only these three may be null; "width" and "height" must be whole numbers.
            if ((name == "naturalWidth" || name == "naturalHeight" || name == "fileSize") &&
                m_json.nextIsNull())
                return m_json.null();
            return wholeNumber(what);
        });
    }

    bool kind(const std::string& what) {
        std::string name;
        if (!m_json.string(name))
            return refuse(what + " is not text");
        // Accepted only when pictureKindNamed knows the name.
        return pictureKindNamed(name).has_value() || refuse(what + " names no kind of picture");
    }

    bool pageAddress() {
        std::string url;
        if (!m_json.string(url))
            return refuse("its \"url\" is not text");
        const auto checked = checkAddress(url);
        // The page's address is held to the same rules as the address the host passes to Brisklet.
        return checked || refuse("its page address is refused: " + checked.error().description);
    }

    // Addresses inside the page: any text, escaped wherever Brisklet writes them.
    bool address(const std::string& what, std::size_t longest) {
        std::string text;
        if (!m_json.string(text))
            return refuse(what + " is not text");
        // Counted in bytes of the text as read; an address of exactly `longest` bytes passes.
        return text.size() <= longest ||
               refuse(what + " is longer than " + std::to_string(longest) + " bytes");
    }

    bool wholeNumber(const std::string& what) {
        std::int64_t number = 0;
        // JsonReader accepts digits alone, so a sign, fraction or exponent is refused, as is any
        // value above 2^53 - 1.
        return m_json.wholeNumber(number) ||
               refuse(what + " is not a whole number from 0 to 2^53 - 1");
    }

    // Keeps the first reason; answers false, so that the reading stops.
    bool refuse(const std::string& why) {
        if (!m_refusal)
            m_refusal = why;
        return false;
    }

    JsonReader& m_json;
    std::optional<std::string> m_refusal;
};

} // namespace

Status readPageSnapshot(JsonReader& json) {
    // A new reader for each snapshot, so no refusal is carried over from an earlier one.
    return SnapshotReader(json).read();
}

} // namespace brisklet::host
