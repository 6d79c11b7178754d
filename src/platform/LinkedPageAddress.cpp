#include "LinkedPageAddress.h"

namespace brisklet {

QUrl linkedPageAddress(const std::string& pageUrl) {
    // Relative to the root, a path names a local file only when that file exists.
    return QUrl::fromUserInput(QString::fromStdString(pageUrl), QStringLiteral("/"));
}

} // namespace brisklet
