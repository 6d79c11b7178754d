#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace brisklet {

// Shows the desktop's folder browser with the given title and answers the chosen folder's
// path, or an empty text when the user cancels or no local path comes back. It opens on
// `startFolder` when one is given.
QString pickFolder(QWidget* owner, const QString& title, const QString& startFolder = {});

// For tests: the next pickFolder() answers this without showing anything (an empty text is
// a cancel). Used once, then the browser shows again.
void setNextPickedFolder(std::optional<QString> folder);

} // namespace brisklet
