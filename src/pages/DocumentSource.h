#pragma once

#include "BrowserTarget.h"
#include "DocumentSnapshot.h"
#include "common/Result.h"

namespace brisklet {

enum class PictureSizes {
    AsThePageGives, // sizes the page cannot give stay unknown
    FillUnknown,    // ask the server (or the file system) for the ones the page cannot give
};

// Reads the document of a page open in the user's browser.
class DocumentSource {
public:
    virtual ~DocumentSource() = default;
    virtual Result<DocumentSnapshot> readDocument(const BrowserTarget& page,
                                                  PictureSizes sizes) = 0;
};

} // namespace brisklet
