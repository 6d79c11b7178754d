#pragma once

#include "PaneContent.h"
#include "common/Result.h"
#include "pages/DocumentSnapshot.h"

#include <functional>

namespace brisklet::ui {

// The document shown in a browser pane, as the commands that read it see it.
class PaneDocument {
public:
    virtual ~PaneDocument() = default;
    // The pane reports its page complete.
    virtual bool isLoaded() const = 0;
    // What the page is, and so which of its pictures the commands take.
    virtual PaneContent content() const = 0;
    // Reads the document in one go; the answer comes later, on the window's thread.
    virtual void readSnapshot(std::function<void(Result<DocumentSnapshot>)> done) = 0;
    // The same, waiting for the answer while the window keeps answering.
    virtual Result<DocumentSnapshot> waitForSnapshot() = 0;
};

} // namespace brisklet::ui
