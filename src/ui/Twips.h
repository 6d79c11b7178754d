#pragma once

#include <QPoint>
#include <QRect>

namespace brisklet::ui {

// Window layouts are drawn in twips: 15 to a pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

constexpr int pixels(int twips) {
    return twips / kTwipsPerPixel;
}

inline QPoint twipsPoint(int left, int top) {
    return {pixels(left), pixels(top)};
}

inline QRect twipsRect(int left, int top, int width, int height) {
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

} // namespace brisklet::ui
