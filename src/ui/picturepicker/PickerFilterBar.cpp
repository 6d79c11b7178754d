/*
 * Builds the picker's filter controls in a two-row grid and turns their values into a
 * PictureFilter and a PictureOrder on request. Every edit of a size box, the type or the address
 * text emits filterChanged(), and a change of order emits orderChanged(). The owner then re-reads
 * filter() or order() at once; the bar keeps no filter of its own. showCount() only writes the two
 * count labels.
 */
#include "PickerFilterBar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace brisklet::ui {
namespace {

// The top of the size boxes' range.
constexpr int kLargestSize = 100000;

QLabel* labelFor(QWidget* control, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // The buddy lets the mnemonic in the label's text, such as Alt+W for "&Width at least", put
    // focus on the control.
    label->setBuddy(control);
    return label;
}

} // namespace

PickerFilterBar::PickerFilterBar(QWidget* parent) : QWidget(parent) {
    m_minWidth = sizeBox("minWidthBox");
    m_minHeight = sizeBox("minHeightBox");
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("typeBox"));
    // Empty data stands for no type, which filter() turns into an empty types list.
    m_type->addItem(tr("Any"), QString());
    for (const char* type : {"jpg", "png", "gif", "webp", "svg", "other"})
        m_type->addItem(QLatin1String(type), QLatin1String(type));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("addressFilter"));
    m_text->setPlaceholderText(tr("Text in the address"));
    m_text->setClearButtonEnabled(true);
    m_order = new QComboBox(this);
    m_order->setObjectName(QStringLiteral("orderBox"));
    // The data is the PictureOrder value as an int, which order() casts back.
    m_order->addItem(tr("Page order"), int(PictureOrder::PageOrder));
    m_order->addItem(tr("Size"), int(PictureOrder::Size));
    m_order->addItem(tr("Area"), int(PictureOrder::Area));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("pictureCount"));
    m_unjudged = new QLabel(this);
    m_unjudged->setObjectName(QStringLiteral("unjudgedCount"));
    m_unjudged->setToolTip(tr("Pictures whose size could not be read: the size bounds cannot "
                              "tell whether they meet them"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(labelFor(m_minWidth, tr("&Width at least"), this), 0, 0);
    grid->addWidget(m_minWidth, 0, 1);
    grid->addWidget(labelFor(m_minHeight, tr("&Height at least"), this), 0, 2);
    grid->addWidget(m_minHeight, 0, 3);
    grid->addWidget(labelFor(m_type, tr("&Type"), this), 0, 4);
    grid->addWidget(m_type, 0, 5);
    grid->addWidget(labelFor(m_text, tr("&Address"), this), 1, 0);
    grid->addWidget(m_text, 1, 1, 1, 3);
    grid->addWidget(labelFor(m_order, tr("&Sort by"), this), 1, 4);
    grid->addWidget(m_order, 1, 5);
    grid->addWidget(m_count, 0, 6, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_unjudged, 1, 6, Qt::AlignRight | Qt::AlignVCenter);
    // Only the count column stretches, so the counts sit at the right edge and the controls keep
    // their size.
    grid->setColumnStretch(6, 1);

    connect(m_minWidth, &QSpinBox::valueChanged, this, &PickerFilterBar::filterChanged);
    connect(m_minHeight, &QSpinBox::valueChanged, this, &PickerFilterBar::filterChanged);
    connect(m_type, &QComboBox::currentIndexChanged, this, &PickerFilterBar::filterChanged);
    // Fires on every keystroke, so the filter follows the text as it is typed.
    connect(m_text, &QLineEdit::textChanged, this, &PickerFilterBar::filterChanged);
    connect(m_order, &QComboBox::currentIndexChanged, this, &PickerFilterBar::orderChanged);
}

QSpinBox* PickerFilterBar::sizeBox(const char* name) {
    auto* box = new QSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, kLargestSize);
    box->setSingleStep(100);
    box->setSuffix(tr(" px"));
    // Shown in place of 0, the minimum, which puts no bound on that side.
    box->setSpecialValueText(tr("any"));
    // Holding an arrow speeds up the steps over a range of up to 100000.
    box->setAccelerated(true);
    return box;
}

PictureFilter PickerFilterBar::filter() const {
    PictureFilter filter;
    filter.minWidth = m_minWidth->value();
    filter.minHeight = m_minHeight->value();
    if (const QString type = m_type->currentData().toString(); !type.isEmpty())
        filter.types = {type.toStdString()};
    filter.match = m_text->text().toStdString();
    return filter;
}

PictureOrder PickerFilterBar::order() const {
    return static_cast<PictureOrder>(m_order->currentData().toInt());
}

void PickerFilterBar::showCount(int shown, int total, int unjudged) {
    m_count->setText(tr("%1 of %2 pictures").arg(shown).arg(total));
    // %n picks the plural form for the count; the label is cleared when nothing was left out
    // unjudged.
    m_unjudged->setText(unjudged > 0 ? tr("%n of unknown size left out", nullptr, unjudged)
                                     : QString());
}

void PickerFilterBar::focusText() {
    m_text->setFocus(Qt::ShortcutFocusReason);
    // Selected so that typing replaces the old text.
    m_text->selectAll();
}

} // namespace brisklet::ui
