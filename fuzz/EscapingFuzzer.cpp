// Every escaper on one value: what it writes stays in its place and reads back as the value.
#include "common/HtmlEscape.h"
#include "slideshow/PageValueEscaping.h"
#include "support/PageValues.h"
#include "support/Properties.h"

#include <cstdint>

using namespace brisklet;
using namespace brisklet::fuzz;

// Any bytes at all are the value. Each check proves what an escaper writes stays inside its kind
// of place and decodes back to the value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view value(reinterpret_cast<const char*>(data), size);

    requireWrittenValue(ValueKind::HtmlText, escapeHtmlText(value), value);
    requireWrittenValue(ValueKind::HtmlAttribute, escapeHtmlAttribute(value), value);
    requireWrittenValue(ValueKind::PercentEncodedAttr, percentEncode(value), value);

    // The script escaper appends, so a leading "x" is seeded. Checking it survives shows nothing
    // before is rewritten, and only the text after it is checked.
    std::string script = "x";
    slideshow::appendScriptStringText(script, value);
    require(script.starts_with("x"), "the script escaper appends");
    requireWrittenValue(ValueKind::ScriptString, std::string_view(script).substr(1), value);

    requireWrittenValue(ValueKind::AddressPath, pathAddress(value), value);
    return 0;
}
