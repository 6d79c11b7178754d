#pragma once

#include "common/Messages.h"
#include "common/Result.h"
#include "pages/BrowserTarget.h"
#include "pages/DocumentSnapshot.h"
#include "pages/DocumentSource.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brisklet::pagealbum {

inline constexpr std::string_view kImagePreviewImpossible =
    "Sorry,Image Preview cannot be created.";

// The album page of a document (or why it could not be read). Nothing, after one message to
// the user, when the document cannot be read or has no pictures.
std::optional<std::string> documentAlbum(const Result<DocumentSnapshot>& document,
                                         const std::filesystem::path& programFolder,
                                         MessageService& messages);

// The album page of a page open in the user's browser, with every size the browser or the
// network can give. Nothing, after one message to the user, when there is no page or its
// document cannot be read.
std::optional<std::string> browserPageAlbum(const std::optional<BrowserTarget>& page,
                                            DocumentSource& pages,
                                            const std::filesystem::path& programFolder,
                                            MessageService& messages);

// The album page of a page the program loaded itself (its document, or why it could not be
// read), appended to the album log (AlbumLog.h). A log that cannot be written is reported but
// keeps the album.
std::optional<std::string> loadedPageAlbum(const Result<DocumentSnapshot>& loaded,
                                           const std::filesystem::path& programFolder,
                                           const std::filesystem::path& albumLog,
                                           MessageService& messages);

} // namespace brisklet::pagealbum
