// Download names and the download plan: every name is one the folder can hold as an ordinary
// file and shows as it reads, a plain file name is kept as it is, and a plan overwrites nothing.
#include "downloads/DownloadNames.h"
#include "downloads/DownloadPlan.h"
#include "support/DocumentedAddress.h"
#include "support/Input.h"
#include "support/Properties.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <unicode/uchar.h>

using namespace brisklet;
using namespace brisklet::fuzz;

namespace {

// A control, or an invisible format character (Unicode's category Cf) that changes how the
// name shows.
bool hidesItsName(std::string_view character) {
    const char32_t c = codePointOf(character);
    return isDocumentedControl(c) || u_charType(static_cast<UChar32>(c)) == U_FORMAT_CHAR;
}

// Names hold the address's characters, and bytes outside any character as "%XX".
bool showsAsItReads(const std::string& name) {
    const auto list = characters(name);
    return list && std::ranges::none_of(*list, hidesItsName);
}

void requireUsableName(const std::string& name) {
    require(!name.empty() && name != "." && name != "..", "a name is never empty, . or ..");
    require(name.size() <= kMaxFileNameBytes, "a name fits the file system");
    require(name.find('/') == std::string::npos, "a name holds no /");
    require(!name.starts_with('.'), "a name is no hidden file");
    require(showsAsItReads(name), "a name is UTF-8 without a control or format character");
}

// "pic.jpg": letters, digits, "-" and "_", one dot and a short extension.
bool isPlainFileName(std::string_view name) {
    const auto dot = name.find('.');
    if (dot == 0 || dot == std::string_view::npos || name.size() - dot > 6 || name.size() > 200)
        return false;
    return std::ranges::all_of(name,
                               [](char c) {
                                   return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                          (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                                          c == '.';
                               }) &&
           name.find('.', dot + 1) == std::string_view::npos;
}

void checkName(const std::string& address, int number) {
    requireUsableName(downloadFileName(address, number));
    // The query and the fragment say nothing about the file.
    const std::string_view path = std::string_view(address).substr(0, address.find_first_of("?#"));
    const auto slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (isPlainFileName(last))
        require(downloadFileName(address) == last,
                "a plain file name after the path's last / is kept as it is");
}

void checkPlan(const std::vector<std::string>& addresses, const std::set<std::string>& folder) {
    const auto plan =
        planDownloads(addresses, [&](const std::string& name) { return folder.contains(name); });
    require(plan.size() == addresses.size(), "every address is planned");
    std::set<std::string> given;
    for (std::size_t k = 0; k < plan.size(); ++k) {
        require(plan[k].address == addresses[k], "the plan keeps the document's order");
        require(plan[k].fileName == downloadFileName(addresses[k], plan[k].number),
                "a planned name is the address's name at its number");
        require(!folder.contains(plan[k].fileName), "no file of the folder is overwritten");
        require(given.insert(plan[k].fileName).second, "no two downloads share a name");
        requireUsableName(plan[k].fileName);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int number = input.ConsumeIntegralInRange(0, 1000);
    const auto existing = consumeStrings(input, input.ConsumeIntegralInRange(0, 8), 300);
    const auto addresses = consumeStrings(input, 16, 600);

    for (const auto& address : addresses)
        checkName(address, number);
    checkPlan(addresses, std::set<std::string>(existing.begin(), existing.end()));
    return 0;
}
