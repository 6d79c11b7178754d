#pragma once

#include <QPointer>
#include <QWidget>

namespace brisklet::ui {

// A clear frame around the control of the window that the keyboard moved the focus to (Tab,
// Shift+Tab, a shortcut), drawn over the window in the palette's highlight colour: styles draw
// their own focus marks faintly or not at all (an option button without text has none). Focus
// given by a click or by the program goes without the frame.
class FocusRing final : public QWidget {
    Q_OBJECT
public:
    explicit FocusRing(QWidget& window);
    ~FocusRing() override;

    // The control framed, or nothing.
    QWidget* framed() const { return isVisible() ? m_control.data() : nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void frame(QWidget* control);
    void place();

    QPointer<QWidget> m_control;
};

} // namespace brisklet::ui
