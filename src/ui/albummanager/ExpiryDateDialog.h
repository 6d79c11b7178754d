#pragma once

#include <QDateTime>
#include <QDialog>
#include <optional>

class QDateTimeEdit;

namespace brisklet::ui {

// "Set Expiry Date": a date and time, a week from now to begin with, as the album dialogs
// offer it.
class ExpiryDateDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ExpiryDateDialog(QWidget* parent = nullptr);

    QDateTime chosen() const;
    // The date chosen, or nothing on Cancel.
    static std::optional<QDateTime> ask(QWidget* parent);

private:
    QDateTimeEdit* m_date = nullptr;
};

} // namespace brisklet::ui
