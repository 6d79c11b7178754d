#pragma once

#include <QDateTime>
#include <QDialog>
#include <optional>

class QDateTimeEdit;

namespace brisklet::ui {

// "Set Expiry Date": a date and a time to the minute, the last minute of the day a week from
// today to begin with. The expiry lasts to the end of the minute chosen, so a day left at its
// last minute lasts to 23:59:59, as a day chosen in the album dialogs does.
class ExpiryDateDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ExpiryDateDialog(QWidget* parent = nullptr);

    // The date and time shown, to the last second of its minute.
    QDateTime chosen() const;
    // The date chosen, or nothing on Cancel.
    static std::optional<QDateTime> ask(QWidget* parent);

private:
    QDateTimeEdit* m_date = nullptr;
};

} // namespace brisklet::ui
