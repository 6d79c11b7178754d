#pragma once

#include <QLabel>

namespace brisklet::ui {

// A label that reports a click of the left mouse button released over it.
class ClickableLabel final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace brisklet::ui
