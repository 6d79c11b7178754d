#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QPalette;
class QWidget;

namespace brisklet::ui {

// Whether a palette is a dark one: light text on a dark window.
bool isDarkPalette(const QPalette& palette);

// Blue text as the windows' own look has it on a light desktop; on a dark one, where dark blue
// cannot be read, the desktop's colour for links.
QColor readableBlue(const QColor& blue);

// Gives a window its own back colour and background picture over the desktop's palette, with
// the dark variants while that palette is dark, and follows the desktop when it changes. The
// pictures come sharp at any scale factor from their "@2x" versions.
class DesktopLook final : public QObject {
public:
    struct Background {
        QColor colour;
        QString picture;
    };

    DesktopLook(QWidget& window, Background light, Background dark);

    // A control drawn on white in a light palette, on the palette's base colour in a dark one.
    void addWhiteBacked(QWidget* control);

    bool isDark() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    void applyTo(QWidget& control) const;

    QWidget& m_window;
    Background m_light;
    Background m_dark;
    QList<QPointer<QWidget>> m_whiteBacked;
    bool m_followsScreen = false;
};

} // namespace brisklet::ui
