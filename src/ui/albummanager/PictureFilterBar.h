#pragma once

#include "albumdb/PictureList.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimer;

namespace brisklet::ui {

// The filter over the album manager's grid: text in the address, a range of days the pictures
// were added on, expired or not. changed() follows a moment after the user stops typing.
class PictureFilterBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 150;

    explicit PictureFilterBar(QWidget* parent = nullptr);

    albumdb::PictureFilter filter() const;
    // The slide-show list has no dates: the date and expiry parts do not apply to it.
    void setDatesApply(bool apply);
    // Puts the keyboard in the address box.
    void focusText();

signals:
    void changed();

private:
    void build();

    QLineEdit* m_text = nullptr;
    QCheckBox* m_byDate = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_expiry = nullptr;
    QTimer* m_settle = nullptr;
    bool m_datesApply = true;
};

} // namespace brisklet::ui
