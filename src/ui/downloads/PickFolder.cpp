/*
 * Asks the desktop folder browser for a folder, unless a test has queued one answer in a static
 * slot that the next call takes instead.
 */
#include "PickFolder.h"

#include <QFileDialog>
#include <QFileInfo>

namespace brisklet {
namespace {

std::optional<QString>& nextPickedFolder() {
    static std::optional<QString> next;
    return next;
}

} // namespace

QString pickFolder(QWidget* owner, const QString& title, const QString& startFolder) {
    // The queued answer is cleared as it is used, so it serves a single call.
    if (auto& next = nextPickedFolder(); next) {
        const QString folder = *next;
        next.reset();
        return folder;
    }
    const QString folder =
        QFileDialog::getExistingDirectory(owner, title, startFolder, QFileDialog::ShowDirsOnly);
    // An empty or relative result becomes an empty text, which callers read as a cancel.
    return QFileInfo(folder).isAbsolute() ? folder : QString();
}

void setNextPickedFolder(std::optional<QString> folder) {
    nextPickedFolder() = std::move(folder);
}

} // namespace brisklet
