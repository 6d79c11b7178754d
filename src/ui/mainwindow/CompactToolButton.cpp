#include "CompactToolButton.h"

#include <QEvent>
#include <QStyleOptionToolButton>

namespace brisklet::ui {

void CompactToolButton::resizeEvent(QResizeEvent* event) {
    QToolButton::resizeEvent(event);
    showWhatFits();
}

void CompactToolButton::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        showWhatFits();
}

// The width the text needs is what the style asks for a button showing the text alone.
void CompactToolButton::showWhatFits() {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    const QSize text = option.fontMetrics.size(Qt::TextShowMnemonic, option.text);
    const int needed =
        style()->sizeFromContents(QStyle::CT_ToolButton, &option, text, this).width();
    const auto fitting = width() >= needed ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly;
    if (toolButtonStyle() != fitting)
        setToolButtonStyle(fitting);
}

} // namespace brisklet::ui
