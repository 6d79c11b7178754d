/*
 * Makes a caption label act for its option button: a left release inside it clicks the option, and
 * fitWithin shrinks the font until the text fits a width.
 */
#include "OptionCaption.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <algorithm>

namespace brisklet::ui {

namespace {
constexpr qreal kSmallestPointSize = 6.0;
constexpr qreal kPointSizeStep = 0.25;
} // namespace

OptionCaption::OptionCaption(const QString& text, QAbstractButton& option, QWidget* parent)
    : QLabel(text, parent), m_option(option) {
    setBuddy(&option);
}

void OptionCaption::fitWithin(int width) {
    QFont fitting = font();
    // Steps down by 0.25 points while the text is too wide, never below 6 points; from 9 points it
    // can reach 6.0, and the text may still overflow there.
    while (QFontMetrics(fitting).horizontalAdvance(text()) > width &&
           fitting.pointSizeF() - kPointSizeStep >= kSmallestPointSize)
        fitting.setPointSizeF(fitting.pointSizeF() - kPointSizeStep);
    setFont(fitting);
    resize(width, std::max(height(), sizeHint().height()));
}

void OptionCaption::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A release outside the label clicks nothing, so dragging off cancels the choice.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_option.click();
}

} // namespace brisklet::ui
