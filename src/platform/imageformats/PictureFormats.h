#pragma once

#include <QtGlobal>

namespace brisklet {

// The most pixels a picture is decoded at: 256 MiB in 32-bit pixels, Qt's own bound on an image
// a reader allocates. A larger picture is refused with a word why, never decoded.
inline constexpr qint64 kMostDecodedPixels = 64 * 1024 * 1024;

// Makes the program's own image readers (AVIF) known to QImageReader. Call it on the thread
// that reads pictures first, before any reader runs elsewhere; later calls do nothing.
void registerPictureFormats();

} // namespace brisklet
