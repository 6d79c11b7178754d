#pragma once

#include "common/Result.h"
#include "pages/BrowserTarget.h"
#include "pages/DocumentSource.h"

#include <QString>
#include <QUrl>
#include <string>
#include <string_view>
#include <vector>

namespace brisklet {

class DebuggingSession;

// Limits of every wait on the browser, in milliseconds.
struct RemoteBrowserLimits {
    int list = 3000;      // the list of targets
    int connect = 5000;   // a page's debugging connection
    int evaluate = 20000; // one reading of a document
    int fileSizes = 10000;
};

// The pages open in the user's browser, through its remote-debugging endpoint
// (Chromium, Chrome or Edge started with --remote-debugging-port).
class RemoteBrowserPages final : public DocumentSource {
public:
    explicit RemoteBrowserPages(QUrl endpoint, RemoteBrowserLimits limits = {});

    // Every target in the browser's order; pages and everything else alike.
    Result<std::vector<BrowserTarget>> targets();

    // The page's document in one evaluation, read without an Origin header.
    Result<DocumentSnapshot> readDocument(const BrowserTarget& page, PictureSizes sizes) override;

    // The other way to the album of a page: from the page itself, through the extension.
    static constexpr std::string_view kExtensionWay =
        "For the pictures of one page, right-click the page in your web browser and choose "
        "\"Show page images in Brisklet\" (the Brisklet browser extension).";

    // What the user reads when no browser answers at the endpoint.
    static std::string noBrowserMessage(const QUrl& endpoint);
    // What the user reads when no page open in the browser at the endpoint has that name.
    static std::string pageNotOpenMessage(const QUrl& endpoint, const std::string& pageName);

private:
    void fillUnknownSizes(DebuggingSession& session, std::vector<PictureInfo>& pictures);

    QUrl m_endpoint;
    RemoteBrowserLimits m_limits;
};

} // namespace brisklet
