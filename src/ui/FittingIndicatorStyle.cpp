/*
 * Wraps a fresh instance of the running style and clamps the indicator width and height metrics to
 * the asking widget's size; other metrics, and queries without a widget, pass through unchanged.
 */
#include "FittingIndicatorStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>

namespace brisklet::ui {

FittingIndicatorStyle::FittingIndicatorStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

int FittingIndicatorStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                       const QWidget* widget) const {
    const int size = QProxyStyle::pixelMetric(metric, option, widget);
    if (widget == nullptr)
        return size;
    switch (metric) {
    case PM_ExclusiveIndicatorWidth:
    case PM_IndicatorWidth:
        // A 20-pixel indicator on a 16-pixel-wide button is reported as 16.
        return std::min(size, widget->width());
    case PM_ExclusiveIndicatorHeight:
    case PM_IndicatorHeight:
        return std::min(size, widget->height());
    default:
        return size;
    }
}

} // namespace brisklet::ui
