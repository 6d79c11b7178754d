/*
 * Turns a document into an album page and reports failures to the user instead of returning them.
 * documentAlbum is the shared core: a read error and an empty picture list each end in one warning
 * and no page. browserPageAlbum first reads the browser page with unknown sizes filled in.
 * loadedPageAlbum builds the album the same way and then appends the finished page to the album
 * log.
 */
#include "ImagePreview.h"

#include "AlbumLog.h"
#include "AlbumPage.h"

namespace brisklet::pagealbum {

std::optional<std::string> documentAlbum(const Result<DocumentSnapshot>& document,
                                         const std::filesystem::path& programFolder,
                                         MessageService& messages) {
    // A failed read is rewrapped as a failed page, so the one branch below reports both kinds of
    // error.
    auto page = document ? writeAlbumPage(document->images, programFolder.string())
                         : Result<std::string>(document.error());
    if (!page) {
        messages.show(applicationWarning(page.error().description));
        return std::nullopt;
    }
    return std::move(*page);
}

std::optional<std::string> browserPageAlbum(const std::optional<BrowserTarget>& page,
                                            DocumentSource& pages,
                                            const std::filesystem::path& programFolder,
                                            MessageService& messages) {
    // With no browser page the warning is shown and no document is read.
    if (!page) {
        messages.show(applicationWarning(std::string(kImagePreviewImpossible)));
        return std::nullopt;
    }
    return documentAlbum(pages.readDocument(*page, PictureSizes::FillUnknown), programFolder,
                         messages);
}

std::optional<std::string> loadedPageAlbum(const Result<DocumentSnapshot>& loaded,
                                           const std::filesystem::path& programFolder,
                                           const std::filesystem::path& albumLog,
                                           MessageService& messages) {
    // Document errors have already been shown inside documentAlbum, so nothing more is reported
    // here.
    auto page = documentAlbum(loaded, programFolder, messages);
    if (!page)
        return std::nullopt;
    // The album is built and stays shown; a log that cannot be written only gets a message.
    if (const auto logged = appendToAlbumLog(albumLog, *page); !logged)
        messages.show(applicationWarning(logged.error().description));
    return page;
}

} // namespace brisklet::pagealbum
