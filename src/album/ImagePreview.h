#pragma once

#include "common/Messages.h"
#include "common/Result.h"
#include "startup/DocumentSnapshot.h"
#include "startup/DocumentSource.h"

#include <filesystem>
#include <string_view>

namespace brisklet {
struct AppState;
}

namespace brisklet::album {

inline constexpr std::string_view kImagePreviewImpossible =
    "Sorry,Image Preview cannot be created.";
inline constexpr std::string_view kAlbumLogFileName = "Show image log.txt";

// The album of the page in gBrowserWindow into gGeneratedHtml. On failure the user gets one
// message, the result is false and gGeneratedHtml keeps its text.
bool CreateImagePreview(AppState& state, DocumentSource& pages, MessageService& messages);

// The album of a page the program loaded itself (the document, or why it could not be
// read) into gGeneratedHtml, then appended to the album log of the program folder. True when
// the album was built; a log that cannot be written is reported but keeps the album.
bool CreateUrlImagePreview(AppState& state, const Result<DocumentSnapshot>& loaded,
                           MessageService& messages);

// Appends the page and CR LF to the log, creating it when missing.
Status appendToAlbumLog(const std::filesystem::path& log, std::string_view page);

} // namespace brisklet::album
