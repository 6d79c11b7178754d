/*
 * Builds the window's palette from the desktop's, putting in the light or dark background colour
 * and picture, and rebuilds it when the application's palette changes or, once shown, when the
 * window moves to another screen. Controls registered as white-backed are repainted with the same
 * light or dark choice on every rebuild; each is held through a guarded pointer, so destroyed ones
 * are skipped.
 */
#include "DesktopLook.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace brisklet::ui {

// A window lightness of 40 under text of 220 is dark; equal lightnesses count as light.
bool isDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

QColor readableBlue(const QColor& blue) {
    const QPalette desktop = QApplication::palette();
    return isDarkPalette(desktop) ? desktop.color(QPalette::Link) : blue;
}

DesktopLook::DesktopLook(QWidget& window, Background light, Background dark)
    : QObject(&window), m_window(window), m_light(std::move(light)), m_dark(std::move(dark)) {
    // Without auto-fill the palette's window brush would not be painted behind the controls.
    m_window.setAutoFillBackground(true);
    m_window.installEventFilter(this);
    apply();
}

bool DesktopLook::isDark() const {
    return isDarkPalette(QApplication::palette());
}

void DesktopLook::addWhiteBacked(QWidget* control) {
    control->setAutoFillBackground(true);
    m_whiteBacked << control;
    applyTo(*control);
}

bool DesktopLook::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_window)
        return false;
    if (event->type() == QEvent::ApplicationPaletteChange)
        apply();
    // Shown, the window has a screen, whose scale factor its pictures follow.
    if (event->type() == QEvent::Show && !m_followsScreen && m_window.windowHandle() != nullptr) {
        m_followsScreen = true;
        connect(m_window.windowHandle(), &QWindow::screenChanged, this, &DesktopLook::apply);
        apply();
    }
    return false;
}

void DesktopLook::apply() {
    const Background& background = isDark() ? m_dark : m_light;
    // The desktop's palette, with the window's own colour and picture behind its controls.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, background.colour);
    const QIcon picture(background.picture);
    // The icon's first available size is the tile, or an empty size if it has none; asking at the
    // window's pixel ratio lets the icon choose its "@2x" file.
    const QSize tile = picture.availableSizes().value(0);
    palette.setBrush(QPalette::Window,
                     QBrush(background.colour, picture.pixmap(tile, m_window.devicePixelRatioF())));
    m_window.setPalette(palette);
    for (const QPointer<QWidget>& control : m_whiteBacked) {
        if (control)
            applyTo(*control);
    }
}

void DesktopLook::applyTo(QWidget& control) const {
    QPalette palette = QApplication::palette();
    // The Button role is set too, so buttons inside the control share its back colour.
    const QColor back = isDark() ? palette.color(QPalette::Base) : QColor(Qt::white);
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Button, back);
    control.setPalette(palette);
}

} // namespace brisklet::ui
