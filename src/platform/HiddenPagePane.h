#pragma once

#include "common/Result.h"
#include "startup/DocumentSnapshot.h"

#include <QUrl>
#include <memory>
#include <string>

class QWebEnginePage;

namespace brisklet {

// The hidden pane of the linked-page album: loads an address out of sight and reads its
// document once it has content and has finished loading. Every wait has a limit.
class HiddenPagePane {
public:
    explicit HiddenPagePane(int loadMilliseconds = 30000, int sizeMilliseconds = 10000);
    ~HiddenPagePane();

    Result<DocumentSnapshot> loadDocument(const QUrl& address);

private:
    std::unique_ptr<QWebEnginePage> m_page;
    int m_loadMilliseconds;
    int m_sizeMilliseconds;
};

// The address to load for gPageUrl, which may have lost its scheme ("host/page.html") or, for
// a local file, its leading slash ("home/ann/page.html").
QUrl linkedPageAddress(const std::string& pageUrl);

} // namespace brisklet
