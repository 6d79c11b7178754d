#pragma once

#include <openssl/evp.h>
#include <string>
#include <vector>

namespace brisklet::test {

// A hash source of a script policy: 'sha256-' and the base64 SHA-256 of the text as the engine
// parses it, every CR LF read as LF.
inline std::string hashSource(std::string text) {
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    EVP_Digest(text.data(), text.size(), digest, &digestLength, EVP_sha256(), nullptr);
    unsigned char base64[2 * EVP_MAX_MD_SIZE];
    const int length = EVP_EncodeBlock(base64, digest, static_cast<int>(digestLength));
    return "'sha256-" + std::string(reinterpret_cast<char*>(base64), length) + "'";
}

// The policy element of a generated page that lets run its script elements, its handlers (and
// "javascript:" links) and, when asked, strings its scripts evaluate.
inline std::string expectedScriptPolicy(const std::vector<std::string>& scripts,
                                        const std::vector<std::string>& handlers = {},
                                        bool evaluatesStrings = false) {
    std::string sources;
    for (const auto& script : scripts)
        sources += " " + hashSource(script);
    if (!handlers.empty())
        sources += " 'unsafe-hashes'";
    for (const auto& handler : handlers)
        sources += " " + hashSource(handler);
    if (evaluatesStrings)
        sources += " 'unsafe-eval'";
    return "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src" + sources +
           "; object-src 'none'; base-uri 'none'\">";
}

// The policy of a request page: its one script, " document.forms[0].submit() ;  ".
inline const std::string kRequestPagePolicy =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src "
    "'sha256-YH/plcdp1CVQiIjX03U69+DjE45/vPBpGBYoz69fG1o='; object-src 'none'; base-uri "
    "'none'\">";

} // namespace brisklet::test
