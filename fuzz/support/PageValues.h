#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brisklet::fuzz {

// Where a value stands in a generated page, and so how it must be written there.
enum class ValueKind {
    HtmlText,          // between tags
    HtmlAttribute,     // inside a double-quoted attribute
    ScriptString,      // inside a double-quoted script string
    AddressPath,       // a folder path inside a double-quoted address attribute
    PercentEncodedAttr // a value percent-encoded into an address attribute (the title)
};

struct PageValue {
    ValueKind kind;
    std::string value;
};

// Stands for a value in a documented page; the documented pieces never hold it.
inline constexpr char kValueMark = '\x1f';
inline const std::string kValue(1, kValueMark);

// The page must be the documented text, with kValue marks where values stand, and each value
// written so that it cannot leave its place (no tag, attribute or string opened or closed) and
// reads back as given. A plain value, one that needs no escaping where it stands, must stand
// unchanged: then the page is exactly the documented text.
void requireDocumentedPage(std::string_view page, std::string_view documented,
                           const std::vector<PageValue>& values);

// One value as written in a page.
void requireWrittenValue(ValueKind kind, std::string_view written, std::string_view value);

// True when the value needs no escaping at all where it stands.
bool isPlain(ValueKind kind, std::string_view value);

} // namespace brisklet::fuzz
