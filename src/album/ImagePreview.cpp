/*
 * Builds an HTML album page from a document's images and stores it in gGeneratedHtml, showing any
 * failure to the user as one exclamation message. CreateImagePreview reads the page in the browser
 * window, while CreateUrlImagePreview takes a document already loaded and then appends the page to
 * a log in the program folder. Both go through albumOf, which passes a read error on unchanged or
 * builds the page with writeAlbumPage. gGeneratedHtml is assigned only after the page is built.
 */
#include "ImagePreview.h"

#include "AlbumPage.h"
#include "startup/AppState.h"
#include "startup/Main.h"

#include <fstream>

namespace brisklet::album {
namespace {

constexpr int kLogNotWritten = 75; // the original runtime's "Path/File access error"

// Always answers false, so a caller can return its result directly.
bool fail(MessageService& messages, std::string_view text) {
    messages.show({std::string(text), std::string(kApplicationTitle), MessageIcon::Exclamation});
    return false;
}

Result<std::string> albumOf(const Result<DocumentSnapshot>& document,
                            const std::filesystem::path& programFolder) {
    // A failed read keeps its own error, so its description is what the user is shown.
    if (!document)
        return document.error();
    return writeAlbumPage(document->images, programFolder.string());
}

} // namespace

bool CreateImagePreview(AppState& state, DocumentSource& pages, MessageService& messages) {
    // With no browser window there is nothing to read, and the user gets the fixed message rather
    // than an error description.
    if (!state.gBrowserWindow)
        return fail(messages, kImagePreviewImpossible);
    const auto page = albumOf(pages.readDocument(*state.gBrowserWindow, PictureSizes::FillUnknown),
                              state.programFolder);
    if (!page)
        return fail(messages, page.error().description);
    state.gGeneratedHtml = *page;
    return true;
}

bool CreateUrlImagePreview(AppState& state, const Result<DocumentSnapshot>& loaded,
                           MessageService& messages) {
    const auto page = albumOf(loaded, state.programFolder);
    if (!page)
        return fail(messages, page.error().description);
    state.gGeneratedHtml = *page;
    // The album is built and stays shown; a log that cannot be written only gets a message.
    if (const auto logged = appendToAlbumLog(state.programFolder / kAlbumLogFileName, *page);
        !logged)
        fail(messages, logged.error().description);
    return true;
}

Status appendToAlbumLog(const std::filesystem::path& log, std::string_view page) {
    // Binary mode writes the CR LF exactly as given, and append mode creates the file when it is
    // missing.
    std::ofstream file(log, std::ios::binary | std::ios::app);
    file << page << "\r\n";
    file.close();
    // Checked after close so that a failed final flush also counts; a file that never opened fails
    // the write and is caught here as well.
    if (!file)
        return Error{kLogNotWritten, "The album could not be added to \"" + log.string() +
                                         "\". Check that the folder can be written."};
    return success();
}

} // namespace brisklet::album
