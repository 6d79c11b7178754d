/*
 * Derives the file name a picture is saved under from its address. fileNameFromAddress takes the
 * last path segment. downloadFileName then drops the query, splits off a short extension, adds the
 * number and trims only the stem to the byte limit.
 */
#include "DownloadNames.h"

namespace brisklet {
namespace {

// Longer tails after the last dot are part of the name, not an extension worth keeping.
constexpr std::size_t kMaxExtensionBytes = 16;

std::string_view withoutQuery(std::string_view name) {
    return name.substr(0, name.find_first_of("?#"));
}

// Cuts to at most maxBytes without splitting a UTF-8 sequence.
std::string_view cutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    // Steps back over UTF-8 continuation bytes so the cut lands before a lead byte: "aé" cut to 2
    // bytes gives "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

std::string fileNameFromAddress(std::string_view address) {
    const auto slash = address.rfind('/');
    return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

std::string downloadFileName(std::string_view address, int number, std::size_t maxBytes) {
    const std::string fromAddress = fileNameFromAddress(address);
    std::string_view name = withoutQuery(fromAddress);
    if (name.empty() || name == "." || name == "..")
        name = "image";

    std::string_view stem = name;
    std::string_view extension;
    const auto dot = name.rfind('.');
    // The check dot > 0 keeps a leading-dot name such as ".png" whole as the stem.
    if (dot != std::string_view::npos && dot > 0 && name.size() - dot <= kMaxExtensionBytes) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    // Example: "x/cat.jpg?s=1" with number 2 gives "cat (2).jpg".
    const std::string suffix = number > 0 ? " (" + std::to_string(number) + ")" : std::string();
    const std::size_t fixed = suffix.size() + extension.size();
    stem = cutUtf8(stem, maxBytes > fixed ? maxBytes - fixed : 0);
    return std::string(stem) + suffix + std::string(extension);
}

} // namespace brisklet
