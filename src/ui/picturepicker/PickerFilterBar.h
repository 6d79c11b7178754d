#pragma once

#include "pages/PictureOrder.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace brisklet::ui {

// The picker's filters and order, applied as they change: the least width and height, the
// type, text in the address; the order; and how many pictures the filters leave, and how
// many they left out unjudged.
class PickerFilterBar final : public QWidget {
    Q_OBJECT
public:
    explicit PickerFilterBar(QWidget* parent = nullptr);

    PictureFilter filter() const;
    PictureOrder order() const;
    // "N of M pictures", and how many the size bounds left out for want of a size.
    void showCount(int shown, int total, int unjudged);
    // Puts the keyboard in the address box.
    void focusText();

signals:
    void filterChanged();
    void orderChanged();

private:
    QSpinBox* sizeBox(const char* name);

    QSpinBox* m_minWidth = nullptr;
    QSpinBox* m_minHeight = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_text = nullptr;
    QComboBox* m_order = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_unjudged = nullptr;
};

} // namespace brisklet::ui
