/*
 * Makes a few checks on a page whose markup is known: that every tag is one of a given set, and
 * what the values of a named attribute or the texts of a named element are, in page order. Each
 * scan walks the page with find. Any shape it cannot read aborts through require instead of
 * returning a partial answer.
 */
#include "HtmlScan.h"

#include "Properties.h"

#include <string>

namespace brisklet::fuzz {
namespace {

// The name must be followed by a space or ">", so "a" does not match the tag "abbr".
bool startsTag(std::string_view rest, std::string_view name) {
    return rest.starts_with(name) && rest.size() > name.size() &&
           (rest[name.size()] == ' ' || rest[name.size()] == '>');
}

} // namespace

void requireOnlyElements(std::string_view page, std::initializer_list<std::string_view> names) {
    for (auto at = page.find('<'); at != std::string_view::npos; at = page.find('<', at + 1)) {
        std::string_view rest = page.substr(at + 1);
        if (rest.starts_with("!DOCTYPE html>"))
            continue;
        if (rest.starts_with('/'))
            rest.remove_prefix(1);
        bool known = false;
        for (const auto name : names)
            known = known || startsTag(rest, name);
        require(known, "every tag is one the page itself writes");
    }
}

std::vector<std::string_view> attributeValues(std::string_view page, std::string_view element,
                                              std::string_view attribute) {
    const std::string open = "<" + std::string(element) + " ";
    const std::string name = " " + std::string(attribute) + "=\"";
    std::vector<std::string_view> values;
    for (auto at = page.find(open); at != std::string_view::npos; at = page.find(open, at + 1)) {
        const auto end = page.find('>', at);
        // The attribute must start before the tag's first ">". The value runs to the next double
        // quote, so a value written with a raw quote would be cut short.
        const auto start = page.find(name, at);
        require(start < end, "the element carries the attribute");
        const auto valueStart = start + name.size();
        const auto valueEnd = page.find('"', valueStart);
        require(valueEnd != std::string_view::npos, "the attribute value is closed");
        values.push_back(page.substr(valueStart, valueEnd - valueStart));
    }
    return values;
}

std::vector<std::string_view> elementTexts(std::string_view page, std::string_view element) {
    // Only a bare open tag with no attributes is matched.
    const std::string open = "<" + std::string(element) + ">";
    const std::string close = "</" + std::string(element) + ">";
    std::vector<std::string_view> texts;
    for (auto at = page.find(open); at != std::string_view::npos; at = page.find(open, at + 1)) {
        const auto start = at + open.size();
        const auto end = page.find(close, start);
        require(end != std::string_view::npos, "the element is closed");
        texts.push_back(page.substr(start, end - start));
    }
    return texts;
}

} // namespace brisklet::fuzz
