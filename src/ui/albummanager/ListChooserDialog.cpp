/*
 * Shows the given choices as a list in their own order, so that ask() can map the selected row
 * back to the choice with the same index.
 */
#include "ListChooserDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brisklet::ui {

ListChooserDialog::ListChooserDialog(const QString& title, const std::vector<ListChoice>& choices,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("listChooser"));
    setWindowTitle(title);
    m_lists = new QListWidget(this);
    m_lists->setObjectName(QStringLiteral("listChoices"));
    for (const ListChoice& choice : choices)
        m_lists->addItem(choice.name);
    // The first choice is current from the start, so Enter or OK chooses it without a click; with
    // no choices the row stays -1.
    m_lists->setCurrentRow(0);
    auto* label = new QLabel(tr("&To:"), this);
    label->setBuddy(m_lists);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // With nothing to choose, OK is disabled and only Cancel is left.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!choices.empty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_lists, &QListWidget::itemActivated, this, &QDialog::accept);
    auto* column = new QVBoxLayout(this);
    column->addWidget(label);
    column->addWidget(m_lists);
    column->addWidget(buttons);
}

std::optional<albumdb::PictureList> ListChooserDialog::ask(QWidget* parent, const QString& title,
                                                           const std::vector<ListChoice>& choices) {
    ListChooserDialog dialog(title, choices, parent);
    // A negative current row means there is no choice, and it is treated like Cancel, so
    // choices.at() is never reached with it.
    if (dialog.exec() != QDialog::Accepted || dialog.m_lists->currentRow() < 0)
        return std::nullopt;
    return choices.at(static_cast<std::size_t>(dialog.m_lists->currentRow())).list;
}

} // namespace brisklet::ui
