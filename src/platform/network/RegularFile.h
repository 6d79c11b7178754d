#pragma once

#include "common/Result.h"

#include <QFile>
#include <QString>

namespace brisklet {

// Opens `path` for reading into `file` when it names a regular file (links followed). A FIFO,
// a device, a socket or a folder is refused without being read: opening or reading one can
// wait for a writer forever or never come to an end.
Status openRegularFile(const QString& path, QFile& file);

} // namespace brisklet
