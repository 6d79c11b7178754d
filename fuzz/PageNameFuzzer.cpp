// Page names, against the documented steps written out here; and the page view's address from
// the command line names the same page as the browser's address does.
#include "pages/PageName.h"
#include "startup/CommandLine.h"
#include "support/Properties.h"

#include <algorithm>
#include <cstdint>

using namespace brisklet;
using namespace brisklet::fuzz;

namespace {

// Every occurrence, scanning on after each replacement.
std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.substr(at).starts_with(from)) {
            out += to;
            at += from.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

std::string documentedPageName(std::string_view url) {
    const std::string name = replaced(url, "%20", " ");
    const auto slashes = name.rfind("///");
    if (slashes == std::string::npos)
        return replaced(name, "http://", "");
    std::string path = name.substr(slashes + 3);
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// A web address the page view can name: "http://" and a rest of printable ASCII that the cut
// and the name leave alone (no "//" nor a slash that would make one, no "%20", no blank at
// either end).
bool namesAPlainWebPage(std::string_view url) {
    if (!url.starts_with("http://"))
        return false;
    const std::string_view rest = url.substr(7);
    const bool printable = std::all_of(rest.begin(), rest.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
    return printable && !rest.empty() && rest.find("//") == rest.npos &&
           rest.find("%20") == rest.npos && rest.front() != '/' && rest.front() != ' ' &&
           rest.back() != ' ';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    const std::string name = pageNameFromUrl(url);

    require(name == documentedPageName(url), "the page name follows the documented steps");
    if (namesAPlainWebPage(url)) {
        const auto command = parseCommandLine(std::string(url) + " IV");
        require(command.ok() && command->pageUrl == name,
                "the page view's address is the page name of the same address");
    }
    return 0;
}
