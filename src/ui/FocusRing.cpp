/*
 * A transparent child watching every event of the application notes which control of its own
 * window took focus and how: keyboard focus frames it, focus by click or program clears the frame,
 * and focus coming back with the window or from a popup re-places the previous frame. Later moves,
 * resizes, shows and hides of that control reposition the ring, raised over the window just
 * outside the control. A control destroyed while framed leaves a null guarded pointer, which hides
 * the ring.
 */
#include "FocusRing.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>

namespace brisklet::ui {
namespace {

constexpr int kWidth = 2;
constexpr int kGap = 1;

// The control the user sees for a focused widget: a browser pane, not its inner view.
QWidget* shownControl(QWidget* widget) {
    // Climbs while the parent uses this widget as its focus proxy, so focus in a pane's inner view
    // frames the pane.
    while (widget->parentWidget() != nullptr && widget->parentWidget()->focusProxy() == widget)
        widget = widget->parentWidget();
    return widget;
}

bool holdsFocus(const QWidget& control) {
    // Also true while focus sits in one of the control's children.
    return control.hasFocus() || control.isAncestorOf(QApplication::focusWidget());
}

} // namespace

FocusRing::FocusRing(QWidget& window) : QWidget(&window) {
    setObjectName(QStringLiteral("focusRing"));
    // Clicks pass through the ring to the controls beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // Focus events go to the focused widget, not the window, hence a filter on the whole
    // application; the destructor removes it.
    qApp->installEventFilter(this);
}

FocusRing::~FocusRing() {
    qApp->removeEventFilter(this);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Focus in another window is left to that window's own ring.
        if (widget == nullptr || widget->window() != window())
            break;
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            frame(shownControl(widget));
            break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            place(); // back to where it was, framed as it was
            break;
        default:
            frame(nullptr);
        }
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == m_control)
            place();
        break;
    default:
        break;
    }
    return false;
}

void FocusRing::frame(QWidget* control) {
    m_control = control;
    place();
}

void FocusRing::place() {
    if (m_control.isNull() || !m_control->isVisible() || !holdsFocus(*m_control)) {
        hide();
        return;
    }
    // A margin of 3 pixels: a control at (10, 10) sized 100x20 gives the ring (7, 7) sized 106x26,
    // clipped to the window.
    const int margin = kWidth + kGap;
    const QRect area(m_control->mapTo(window(), QPoint(0, 0)), m_control->size());
    setGeometry(area.adjusted(-margin, -margin, margin, margin).intersected(window()->rect()));
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), kWidth);
    painter.setPen(pen);
    // The control's rectangle in the ring's coordinates; the pen is centred 2 pixels outside it,
    // so its 2-pixel stroke leaves a 1-pixel gap.
    const QRect control(m_control ? m_control->mapTo(window(), QPoint(0, 0)) - pos() : QPoint(),
                        m_control ? m_control->size() : QSize());
    const qreal edge = kGap + kWidth / 2.0;
    painter.drawRoundedRect(QRectF(control).adjusted(-edge, -edge, edge, edge), 3, 3);
}

} // namespace brisklet::ui
