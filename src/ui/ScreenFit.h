#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace brisklet::ui {

// What a window manager's frame usually takes around a window's contents: the title bar
// above, thin borders elsewhere.
inline constexpr QMargins kFrameAllowance{6, 40, 6, 6};

// Where a window's contents of `size` open on `available`: shrunk to fit with its frame
// (never below `minimum`) and centred.
QRect fittedGeometry(QSize size, QSize minimum, const QRect& available);

// Gives the window its fitted geometry on the screen under the pointer.
void fitOnScreen(QWidget& window);

// Whether a window's contents at `geometry` lie wholly on one of the screens.
bool fitsAScreen(const QRect& geometry);

} // namespace brisklet::ui
