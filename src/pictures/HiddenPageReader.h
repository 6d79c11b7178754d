#pragma once

#include "common/Result.h"
#include "pages/DocumentSnapshot.h"

#include <QUrl>
#include <chrono>

namespace brisklet::pictures {

// Loads `address` in a page no one sees and reads its document in one go, waiting at most
// `bound` for each. Needs the GUI application.
Result<DocumentSnapshot> readHiddenPage(const QUrl& address, std::chrono::milliseconds bound);

} // namespace brisklet::pictures
