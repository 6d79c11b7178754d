#pragma once

#include <QLabel>

class QAbstractButton;

namespace brisklet::ui {

// The caption beside an option button: a click on it chooses the option, and its whole text
// stands within the room it is given.
class OptionCaption final : public QLabel {
    Q_OBJECT
public:
    OptionCaption(const QString& text, QAbstractButton& option, QWidget* parent);

    // Takes `width` pixels from where the caption stands, in a smaller size of its font when
    // the font the system has is too wide for the text.
    void fitWithin(int width);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QAbstractButton& m_option;
};

} // namespace brisklet::ui
