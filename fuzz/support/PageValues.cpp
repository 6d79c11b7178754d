/*
 * Checks that a generated page is its documented text with each value written safely in its place.
 * requireDocumentedPage splits the page with writtenValues, using the documented text as a
 * template. It then passes each written value and its given value to requireWrittenValue, which
 * checks three things in order: that the written form cannot leave its place, that the decoder for
 * its kind reads it back to the given value, and, for plain values, that it stands unchanged.
 */
#include "PageValues.h"

#include "Decoding.h"
#include "Properties.h"

#include <algorithm>
#include <optional>

namespace brisklet::fuzz {
namespace {

bool holdsAny(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Only the ASCII C0 controls and DEL count here; the other line breaks are checked by
    // holdsLineSeparator.
    return byte < 0x20 || byte == 0x7F;
}

bool holdsControl(std::string_view text) {
    return std::ranges::any_of(text, isControl);
}

bool holdsLineSeparator(std::string_view text) {
    return text.find("\xe2\x80\xa8") != std::string_view::npos ||
           text.find("\xe2\x80\xa9") != std::string_view::npos;
}

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Text that would end the script element or hide the rest of it in a comment.
bool leavesScript(std::string_view written) {
    // The text is lowered first, since "</SCRIPT" also closes a script element in HTML.
    const std::string lower = lowered(written);
    return lower.find("</script") != std::string::npos || lower.find("<!--") != std::string::npos;
}

std::optional<std::string> readBack(ValueKind kind, std::string_view written) {
    switch (kind) {
    case ValueKind::HtmlText:
    case ValueKind::HtmlAttribute:
        return decodeHtml(written);
    case ValueKind::ScriptString:
        return decodeScriptString(written);
    case ValueKind::AddressPath:
    // A percent-encoded title and a folder path both read back through %HH decoding.
    case ValueKind::PercentEncodedAttr:
        return decodePercent(written);
    }
    return std::nullopt;
}

void requireStaysInPlace(ValueKind kind, std::string_view written) {
    switch (kind) {
    case ValueKind::HtmlText:
        require(!holdsAny(written, "<>"), "text opens or closes no tag");
        return;
    case ValueKind::HtmlAttribute:
        require(!holdsAny(written, "<>\"'"), "an attribute value closes no attribute or tag");
        return;
    case ValueKind::ScriptString:
        require(!leavesScript(written), "a script string ends no script element");
        return; // a raw quote or line end fails reading back
    case ValueKind::AddressPath:
        // Percent is allowed here, since it is how the path escapes these characters.
        require(!holdsAny(written, "\"&#<>?\\") && !holdsControl(written),
                "a path in an address closes no attribute and starts no query or fragment");
        return;
    case ValueKind::PercentEncodedAttr:
        require(std::ranges::all_of(written, [](char c) { return isUnreserved(c) || c == '%'; }),
                "a percent-encoded value holds only unreserved characters and %HH");
        return;
    }
}

// The values of the page, each taken up to the documented text that follows it.
std::optional<std::vector<std::string_view>> writtenValues(std::string_view page,
                                                           std::string_view documented) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        // Example, with M for the mark: documented "<p>M</p><i>M</i>" gives the pieces "<p>",
        // "</p><i>" and "</i>", and the page "<p>ab</p><i>c</i>" then gives the values "ab" and
        // "c".
        const auto mark = documented.find(kValueMark, start);
        pieces.push_back(documented.substr(start, mark - start));
        if (mark == std::string_view::npos)
            break;
        start = mark + 1;
    }
    // The first and last pieces must frame the page without overlapping.
    if (!page.starts_with(pieces.front()) || !page.ends_with(pieces.back()) ||
        page.size() < pieces.front().size() + pieces.back().size())
        return std::nullopt;
    std::vector<std::string_view> values;
    std::size_t at = pieces.front().size();
    const std::size_t tail = page.size() - pieces.back().size();
    for (std::size_t k = 1; k + 1 < pieces.size(); ++k) {
        // Two marks with no text between them could not be told apart, so the documented text must
        // separate them.
        require(!pieces[k].empty(), "documented values are apart");
        // The first occurrence after the previous value ends the current value, and it must lie
        // before the last piece.
        const auto next = page.find(pieces[k], at);
        if (next == std::string_view::npos || next + pieces[k].size() > tail)
            return std::nullopt;
        values.push_back(page.substr(at, next - at));
        at = next + pieces[k].size();
    }
    // The last value runs up to the final piece; with no mark, nothing may follow the documented
    // text.
    if (pieces.size() > 1)
        values.push_back(page.substr(at, tail - at));
    else if (at != page.size())
        return std::nullopt;
    return values;
}

} // namespace

bool isPlain(ValueKind kind, std::string_view value) {
    switch (kind) {
    case ValueKind::HtmlText:
        // Plain means decoding would return the value unchanged, so "&" counts as needing escaping
        // even though it cannot open a tag.
        return !holdsAny(value, "&<>");
    case ValueKind::HtmlAttribute:
        return !holdsAny(value, "&<>\"'");
    case ValueKind::ScriptString:
        return !holdsAny(value, "\\\"<") && !holdsControl(value) && !holdsLineSeparator(value);
    case ValueKind::AddressPath:
        // "%" is not plain in a path, because decodePercent would read it as the start of an
        // escape.
        return !holdsAny(value, "\"#%&<>?\\") && !holdsControl(value);
    case ValueKind::PercentEncodedAttr:
        return std::ranges::all_of(value, isUnreserved);
    }
    return false;
}

void requireWrittenValue(ValueKind kind, std::string_view written, std::string_view value) {
    requireStaysInPlace(kind, written);
    const auto back = readBack(kind, written);
    require(back.has_value() && *back == value, "a written value reads back as given");
    if (isPlain(kind, value))
        require(written == value, "a plain value stands unchanged");
}

void requireDocumentedPage(std::string_view page, std::string_view documented,
                           const std::vector<PageValue>& values) {
    const auto written = writtenValues(page, documented);
    require(written.has_value(), "the page is the documented text around its values");
    require(written->size() == values.size(), "the page holds each documented value");
    for (std::size_t k = 0; k < values.size(); ++k)
        requireWrittenValue(values[k].kind, (*written)[k], values[k].value);
}

} // namespace brisklet::fuzz
