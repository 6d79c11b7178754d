#pragma once

#include <QProxyStyle>

namespace brisklet::ui {

// The application's style, with the circle of an option button and the box of a check box
// never larger than their button: a button sized to a fixed layout shows its whole indicator
// whatever the style and the scale factor.
class FittingIndicatorStyle final : public QProxyStyle {
    Q_OBJECT
public:
    FittingIndicatorStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

} // namespace brisklet::ui
