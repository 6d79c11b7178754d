#pragma once

#include <QToolButton>

namespace brisklet::ui {

// A tool button that shows its text while it has the room for it, and only its icon once the
// window has narrowed it below that.
class CompactToolButton final : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showWhatFits();
};

} // namespace brisklet::ui
