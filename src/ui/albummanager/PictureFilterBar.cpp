/*
 * Builds the album manager's filter bar and turns its widgets into an albumdb::PictureFilter.
 * Every edit of the address text, change of either day, tick of the date box or choice of expiry
 * restarts one single-shot timer, so changed() fires once, kSettleMs (150 ms) after the last
 * change in a burst. filter() reads the widgets only when asked. setDatesApply() switches the date
 * range and the expiry choice together, while the date box switches only the two day pickers.
 */
#include "PictureFilterBar.h"

#include "ui/LocalDates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace brisklet::ui {
namespace {

constexpr const char* kDayDisplayFormat = "yyyy-MM-dd";

// Pickers start disabled, and only the date box's toggle or setDatesApply() with the box ticked
// turns them on.
QDateEdit* dayPicker(QWidget* parent, const char* name, QDate day) {
    auto* picker = new QDateEdit(day, parent);
    picker->setObjectName(QLatin1String(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLatin1String(kDayDisplayFormat));
    picker->setEnabled(false);
    return picker;
}

} // namespace

PictureFilterBar::PictureFilterBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("filterBar"));
    build();
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    connect(m_settle, &QTimer::timeout, this, &PictureFilterBar::changed);
    // Starting a running single-shot timer pushes its timeout back, so typing three letters
    // quickly gives one changed(), 150 ms after the third.
    const auto settle = [this] { m_settle->start(); };
    connect(m_text, &QLineEdit::textChanged, this, settle);
    connect(m_from, &QDateEdit::dateChanged, this, settle);
    connect(m_to, &QDateEdit::dateChanged, this, settle);
    // Toggling also settles, because whether the days filter at all changes even though the days
    // themselves stay the same.
    connect(m_byDate, &QCheckBox::toggled, this, [this, settle](bool on) {
        m_from->setEnabled(on);
        m_to->setEnabled(on);
        settle();
    });
    connect(m_expiry, &QComboBox::currentIndexChanged, this, settle);
}

void PictureFilterBar::build() {
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("filterText"));
    m_text->setPlaceholderText(tr("Filter by address"));
    m_text->setClearButtonEnabled(true);
    m_byDate = new QCheckBox(tr("Added from"), this);
    m_byDate->setObjectName(QStringLiteral("filterByDate"));
    // The range starts from a month before today and runs to today.
    const QDate today = QDate::currentDate();
    m_from = dayPicker(this, "filterFrom", today.addMonths(-1));
    m_to = dayPicker(this, "filterTo", today);
    auto* to = new QLabel(tr("to"), this);
    to->setBuddy(m_to);
    m_expiry = new QComboBox(this);
    m_expiry->setObjectName(QStringLiteral("filterExpiry"));
    m_expiry->addItems({tr("All pictures"), tr("Not expired"), tr("Expired only")});
    m_expiry->setAccessibleName(tr("Expiry"));

    // Two rows, so that the address box keeps its room in a narrow window.
    auto* text = new QHBoxLayout;
    text->addWidget(m_text, 1);
    text->addWidget(m_expiry);
    auto* days = new QHBoxLayout;
    days->addWidget(m_byDate);
    days->addWidget(m_from);
    days->addWidget(to);
    days->addWidget(m_to);
    days->addStretch(1);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(text);
    rows->addLayout(days);
}

albumdb::PictureFilter PictureFilterBar::filter() const {
    albumdb::PictureFilter filter;
    filter.addressText = m_text->text().toStdString();
    // While dates do not apply, only the address text filters, and the range and expiry keep
    // PictureFilter's own defaults.
    if (!m_datesApply)
        return filter;
    if (m_byDate->isChecked()) {
        filter.addedFrom = toYearMonthDay(m_from->date());
        filter.addedTo = toYearMonthDay(m_to->date());
    }
    // Indexed by the combo box position, in the order the items were added in build().
    static constexpr albumdb::PictureFilter::Expiry kExpiries[] = {
        albumdb::PictureFilter::Expiry::Any, albumdb::PictureFilter::Expiry::NotExpired,
        albumdb::PictureFilter::Expiry::Expired};
    // currentIndex() is -1 when the box has no current item, and clamping it to 0 falls back to
    // Any.
    filter.expiry = kExpiries[std::max(0, m_expiry->currentIndex())];
    return filter;
}

void PictureFilterBar::setDatesApply(bool apply) {
    m_datesApply = apply;
    m_byDate->setEnabled(apply);
    // The pickers need both conditions, which keeps them in step with the toggle handler in the
    // constructor.
    m_from->setEnabled(apply && m_byDate->isChecked());
    m_to->setEnabled(apply && m_byDate->isChecked());
    m_expiry->setEnabled(apply);
}

void PictureFilterBar::focusText() {
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
}

} // namespace brisklet::ui
