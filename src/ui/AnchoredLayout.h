#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

namespace brisklet::ui {

// Lays a window out as it is drawn at its opening size: each control stands where it was
// placed, and moves or stretches by its share of the room the window gains or loses since.
// At the opening size every control is exactly where it was placed.
class AnchoredLayout final : public QLayout {
public:
    // Shares, from 0 to 1, of the width and height the window gains that a control moves by
    // (left, top) or grows by (width, height).
    struct Follow {
        qreal left = 0;
        qreal top = 0;
        qreal width = 0;
        qreal height = 0;
    };

    AnchoredLayout(QWidget& window, QSize openingSize, QSize minimumSize);
    ~AnchoredLayout() override;

    // The control's present geometry is where it stands at the opening size.
    void addAnchored(QWidget* control, Follow follow);
    // Gives one control the whole window, hiding the rest; nullptr brings them back.
    void setAlone(QWidget* control);
    QWidget* alone() const { return m_alone; }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Anchored {
        QLayoutItem* item = nullptr;
        QRect opening;
        Follow follow;
        bool hiddenWhileAlone = false;
    };

    QRect placed(const Anchored& anchored, QSize gained) const;

    QList<Anchored> m_items;
    QSize m_openingSize;
    QSize m_minimumSize;
    QWidget* m_alone = nullptr;
};

} // namespace brisklet::ui
