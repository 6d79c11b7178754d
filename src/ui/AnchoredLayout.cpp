/*
 * Places each control at the geometry it had when added, moved and stretched by its Follow shares
 * of the size the window has gained since the opening size, so controls must already stand where
 * they belong before they are added. Every call to setGeometry recomputes all items from those
 * recorded rectangles. The control given to setAlone fills the whole rectangle instead, while the
 * others stay hidden. The layout owns its items and deletes them when destroyed.
 */
#include "AnchoredLayout.h"

#include <QWidget>
#include <cmath>

namespace brisklet::ui {
namespace {

// Rounds to the nearest pixel, halves away from zero: a share of 0.5 of 7 gained pixels gives 4,
// of -7 gives -4.
int share(qreal follow, int gained) {
    return static_cast<int>(std::lround(follow * gained));
}

} // namespace

AnchoredLayout::AnchoredLayout(QWidget& window, QSize openingSize, QSize minimumSize)
    : QLayout(&window), m_openingSize(openingSize), m_minimumSize(minimumSize) {
    // With no margins the rectangle given to setGeometry is the window's whole area, matching the
    // window coordinates the opening rectangles were taken in.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

AnchoredLayout::~AnchoredLayout() {
    for (const Anchored& anchored : m_items)
        delete anchored.item;
}

void AnchoredLayout::addAnchored(QWidget* control, Follow follow) {
    addChildWidget(control);
    // The control's geometry at this moment becomes its opening rectangle; moving it by hand later
    // is undone at the next layout pass.
    m_items.append({new QWidgetItem(control), control->geometry(), follow});
    invalidate();
}

// Items added without an anchor stay where they are.
void AnchoredLayout::addItem(QLayoutItem* item) {
    // A Follow of all zeros keeps the item at its recorded geometry whatever the window's size.
    m_items.append({item, item->geometry(), {}});
    invalidate();
}

void AnchoredLayout::setAlone(QWidget* control) {
    if (control == m_alone)
        return;
    for (Anchored& anchored : m_items) {
        QWidget* widget = anchored.item->widget();
        // The alone control keeps its own visibility, and items without a widget are left
        // untouched.
        if (widget == nullptr || widget == control)
            continue;
        // Entering alone mode records which widgets were visible, so leaving it shows only those
        // and keeps widgets hidden before still hidden.
        if (control != nullptr && m_alone == nullptr) {
            anchored.hiddenWhileAlone = !widget->isHidden();
            widget->hide();
        } else if (control == nullptr && anchored.hiddenWhileAlone) {
            anchored.hiddenWhileAlone = false;
            widget->show();
        }
    }
    m_alone = control;
    invalidate();
    // Lays out at once against the parent's rectangle, so the change shows without waiting for a
    // resize.
    if (parentWidget() != nullptr)
        setGeometry(parentWidget()->rect());
}

QLayoutItem* AnchoredLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items[index].item : nullptr;
}

QLayoutItem* AnchoredLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // The taken item passes to the caller and is no longer deleted by this layout.
    return m_items.takeAt(index).item;
}

int AnchoredLayout::count() const {
    return int(m_items.size());
}

QSize AnchoredLayout::sizeHint() const {
    return m_openingSize;
}

QSize AnchoredLayout::minimumSize() const {
    return m_minimumSize;
}

void AnchoredLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // Negative when the window is smaller than its opening size: opening 400x300 in a 500x260
    // window gives (100, -40).
    const QSize gained = rect.size() - m_openingSize;
    for (const Anchored& anchored : m_items) {
        // Hidden widgets count as empty and are not placed.
        if (anchored.item->isEmpty())
            continue;
        const QRect geometry = anchored.item->widget() == m_alone && m_alone != nullptr
                                   ? rect
                                   : placed(anchored, gained).translated(rect.topLeft());
        // Exactly there: the style's margins around a control's frame do not apply.
        if (QWidget* widget = anchored.item->widget())
            widget->setGeometry(geometry);
        else
            anchored.item->setGeometry(geometry);
    }
}

// With opening (10, 20, 80, 30) and 100 pixels of width gained, left 1 gives x 110 and width 80,
// while width 1 instead keeps x 10 and gives width 180.
QRect AnchoredLayout::placed(const Anchored& anchored, QSize gained) const {
    const Follow& follow = anchored.follow;
    const QRect& opening = anchored.opening;
    return {opening.x() + share(follow.left, gained.width()),
            opening.y() + share(follow.top, gained.height()),
            opening.width() + share(follow.width, gained.width()),
            opening.height() + share(follow.height, gained.height())};
}

} // namespace brisklet::ui
