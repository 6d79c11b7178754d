/*
 * Builds the expiry dialog around one date-and-time editor with a calendar popup; ask() runs it
 * modally and returns chosen() only when it is accepted.
 */
#include "ExpiryDateDialog.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace brisklet::ui {

ExpiryDateDialog::ExpiryDateDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("expiryDateDialog"));
    setWindowTitle(tr("Set Expiry Date"));
    // A day picked lasts to its end unless a time is picked as well.
    m_date = new QDateTimeEdit(QDateTime(QDate::currentDate().addDays(7), QTime(23, 59)), this);
    m_date->setObjectName(QStringLiteral("expiryDate"));
    m_date->setDisplayFormat(QStringLiteral("dd-MMM-yyyy HH:mm"));
    m_date->setCalendarPopup(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(tr("The pictures expire on:"), m_date);
    form->addRow(buttons);
}

QDateTime ExpiryDateDialog::chosen() const {
    const QDateTime shown = m_date->dateTime();
    // The seconds are set to 59 and the milliseconds left at zero, so 14:30 shown becomes 14:30:59
    // and the expiry covers the whole minute the editor displays.
    return QDateTime(shown.date(), QTime(shown.time().hour(), shown.time().minute(), 59));
}

std::optional<QDateTime> ExpiryDateDialog::ask(QWidget* parent) {
    ExpiryDateDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

} // namespace brisklet::ui
