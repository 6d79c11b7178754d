/*
 * Builds a Content-Security-Policy meta element that permits just the scripts a generated page
 * holds. A case-insensitive tag search finds the page's script elements. Each inline body and each
 * given handler text has its line endings normalised, is hashed with SHA-256 and is
 * base64-encoded. The hashes are then joined into one script-src list, followed by fixed
 * object-src and base-uri rules.
 */
#include "ScriptPolicy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <vector>

namespace brisklet {
namespace {

// The engine hashes a script as parsed: every CR LF and lone CR read as LF.
std::string asParsed(std::string_view text) {
    std::string parsed;
    parsed.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            parsed += text[i];
            continue;
        }
        // A lone CR becomes LF, and a CR followed by LF yields a single LF, so "a\r\nb" and "a\rb"
        // both hash as "a\nb".
        parsed += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return parsed;
}

// 'sha256-<base64>' of the text as the engine reads it.
std::string hashSource(std::string_view text) {
    const std::string parsed = asParsed(text);
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(parsed.data()), parsed.size(), digest.data());
    // Base64 of the 32-byte digest is 44 characters; the extra byte holds the NUL that
    // EVP_EncodeBlock writes after them.
    std::array<unsigned char, 4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1> base64{};
    const int length = EVP_EncodeBlock(base64.data(), digest.data(), digest.size());
    return "'sha256-" + std::string(reinterpret_cast<const char*>(base64.data()), length) + "'";
}

bool isTagNameEnd(char c) {
    return std::string_view("\t\n\f\r />").find(c) != std::string_view::npos;
}

// Where the tag `lowerStart` ("<script", "</script") next starts, in any letter case.
std::size_t findTag(std::string_view page, std::string_view lowerStart, std::size_t from) {
    for (std::size_t at = page.find('<', from); at != std::string_view::npos;
         at = page.find('<', at + 1)) {
        const std::size_t end = at + lowerStart.size();
        // The name must be followed by whitespace, '/' or '>'. So "<scripts" is not a match, and
        // neither is a name that ends exactly at the end of the page.
        if (end >= page.size() || !isTagNameEnd(page[end]))
            continue;
        const bool same = std::equal(
            lowerStart.begin(), lowerStart.end(), page.begin() + at, [](char lower, char c) {
                // Only the page's characters are lowered, so lowerStart must already be lowercase.
                return std::tolower(static_cast<unsigned char>(c)) == lower;
            });
        if (same)
            return at;
    }
    return std::string_view::npos;
}

// The text of every inline script element, in page order.
std::vector<std::string_view> inlineScripts(std::string_view page) {
    std::vector<std::string_view> scripts;
    std::size_t at = findTag(page, "<script", 0);
    while (at != std::string_view::npos) {
        const std::size_t textStart = page.find('>', at);
        if (textStart == std::string_view::npos)
            break;
        const std::size_t textEnd = findTag(page, "</script", textStart);
        // With no closing tag, textEnd is npos, so the count is huge and substr clamps it; the
        // script then runs to the end of the page.
        scripts.push_back(page.substr(textStart + 1, textEnd - textStart - 1));
        if (textEnd == std::string_view::npos)
            break;
        at = findTag(page, "<script", textEnd);
    }
    return scripts;
}

} // namespace

std::string scriptPolicyElement(std::string_view page, std::span<const std::string_view> handlers,
                                StringEvaluation evaluation) {
    std::string sources;
    for (const std::string_view script : inlineScripts(page))
        sources += " " + hashSource(script);
    // 'unsafe-hashes' lets the hashes that follow match event handler attributes and javascript:
    // addresses, not only script elements.
    if (!handlers.empty())
        sources += " 'unsafe-hashes'";
    for (const std::string_view handler : handlers)
        sources += " " + hashSource(handler);
    if (evaluation == StringEvaluation::Allowed)
        sources += " 'unsafe-eval'";
    // With nothing allowed, the list becomes 'none'. For example, no scripts, no handlers and
    // Refused give "script-src 'none'; object-src 'none'; base-uri 'none'".
    if (sources.empty())
        sources = " 'none'";
    return "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src" + sources +
           "; object-src 'none'; base-uri 'none'\">";
}

} // namespace brisklet
