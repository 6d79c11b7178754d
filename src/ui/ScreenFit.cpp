#include "ScreenFit.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace brisklet::ui {

QRect fittedGeometry(QSize size, QSize minimum, const QRect& available) {
    const QRect room = available.marginsRemoved(kFrameAllowance);
    const QSize fitted = size.boundedTo(room.size()).expandedTo(minimum);
    QRect geometry(QPoint(), fitted);
    geometry.moveCenter(room.center());
    // A window larger than the screen keeps its title bar in reach.
    geometry.moveTop(std::max(geometry.top(), room.top()));
    geometry.moveLeft(std::max(geometry.left(), room.left()));
    return geometry;
}

void fitOnScreen(QWidget& window) {
    // The layout sets the smallest size the window may take.
    if (QLayout* layout = window.layout())
        layout->activate();
    // Where the pointer is, as window managers place new windows.
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    window.setGeometry(
        fittedGeometry(window.size(), window.minimumSize(), screen->availableGeometry()));
}

bool fitsAScreen(const QRect& geometry) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(geometry))
            return true;
    }
    return false;
}

} // namespace brisklet::ui
