/*
 * Splits a comma-separated address list into items. A double-quoted item is read by quotedItem,
 * and plainItem takes over when the quote does not close right before a comma or the end. Each
 * helper returns the item's text and where the next item starts, so addressListItems only moves a
 * cursor until it reaches npos; nonEmpty then drops the empty items.
 */
#include "AddressList.h"

#include <optional>

namespace brisklet::fuzz {
namespace {

struct Item {
    std::string text;
    std::size_t next; // where the next item starts, past the comma; npos after the last
};

// A quoted item from `start`, or none when its quote does not close right before a comma or
// the end.
std::optional<Item> quotedItem(std::string_view list, std::size_t start) {
    std::string text;
    std::size_t at = start + 1;
    while (at < list.size()) {
        const auto quote = list.find('"', at);
        if (quote == std::string_view::npos)
            return std::nullopt;
        text.append(list.substr(at, quote - at));
        // A doubled quote stands for one quote and does not close the item: "a""b" reads as a"b.
        if (list.substr(quote, 2) == "\"\"") {
            text += '"';
            at = quote + 2;
            continue;
        }
        if (quote + 1 == list.size())
            return Item{text, std::string_view::npos};
        if (list[quote + 1] == ',')
            return Item{text, quote + 2};
        // Any other character after the closing quote makes the whole item plain, so "a"b,c yields
        // "a"b and c.
        return std::nullopt;
    }
    return std::nullopt;
}

Item plainItem(std::string_view list, std::size_t start) {
    const auto comma = list.find(',', start);
    if (comma == std::string_view::npos)
        return {std::string(list.substr(start)), std::string_view::npos};
    return {std::string(list.substr(start, comma - start)), comma + 1};
}

} // namespace

std::vector<std::string> addressListItems(std::string_view list) {
    std::vector<std::string> items;
    if (list.empty())
        return items;
    // A trailing comma leaves start at the list's size, which still reads one empty item: "a,"
    // gives a and an empty item.
    for (std::size_t start = 0; start != std::string_view::npos;) {
        std::optional<Item> item;
        if (start < list.size() && list[start] == '"')
            item = quotedItem(list, start);
        if (!item)
            item = plainItem(list, start);
        items.push_back(std::move(item->text));
        start = item->next;
    }
    return items;
}

std::vector<std::string> nonEmpty(const std::vector<std::string>& items) {
    std::vector<std::string> kept;
    for (const auto& item : items)
        if (!item.empty())
            kept.push_back(item);
    return kept;
}

} // namespace brisklet::fuzz
