/*
 * Puts together the picker window: the filter bar above a grid on HarvestModel, with the action
 * buttons and a status label below. showHarvest() loads a page's pictures and starts a
 * PictureHeaderReader for those without a size. Its results, and any thumbnails that arrive first,
 * go into the model as sizes, and updateCount() keeps the counts and the reading status current. A
 * filter or order change resets the model, so the selection is carried across each reset by
 * harvest position. The buttons hand the chosen addresses, or all shown ones, to PickerActions.
 */
#include "PicturePickerWindow.h"

#include "HarvestModel.h"
#include "PickerFilterBar.h"
#include "PictureViewer.h"
#include "platform/network/PictureHeaderReader.h"
#include "ui/FocusRing.h"
#include "ui/ScreenFit.h"
#include "ui/picturegrid/PictureGrid.h"
#include "ui/picturegrid/ThumbnailCache.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace brisklet::ui {
namespace {

// The size it opens at, before fitOnScreen() fits it to the screen.
constexpr QSize kOpeningSize(900, 640);

QPushButton* button(QWidget* parent, const char* name, const QString& text,
                    const QString& toolTip) {
    auto* created = new QPushButton(text, parent);
    created->setObjectName(QLatin1String(name));
    created->setToolTip(toolTip);
    created->setAutoDefault(false);
    return created;
}

} // namespace

PicturePickerWindow::PicturePickerWindow(const albumdb::Database& db, MessageService& messages,
                                         PickerHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("picturePicker"));
    setWindowTitle(QLatin1String(kCaption));
    m_model = new HarvestModel(this);
    m_filter = new PickerFilterBar(this);
    m_grid = new picturegrid::PictureGrid(this);
    m_grid->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_grid->setModel(m_model);
    m_actions = new PickerActions(db, messages, std::move(hooks), this);
    m_viewer = new PictureViewer(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("sizeStatus"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_filter);
    column->addWidget(m_grid, 1);
    column->addWidget(buildButtons());
    connectHandlers();

    resize(kOpeningSize);
    fitOnScreen(*this);
    new FocusRing(*this);
    // Shows "0 of 0 pictures" until a harvest comes.
    updateCount();
}

PicturePickerWindow::~PicturePickerWindow() = default;

QWidget* PicturePickerWindow::buildButtons() {
    auto* row = new QWidget(this);
    auto* download = button(row, "downloadButton", tr("&Download..."),
                            tr("Save the pictures chosen, or all shown, into a folder (Ctrl+S)"));
    auto* album = button(row, "addToAlbumButton", tr("Add to &Album..."),
                         tr("Keep the pictures chosen, or all shown, in one of your albums"));
    auto* slideShow = button(row, "addToSlideShowButton", tr("Add to S&lide Show"),
                             tr("Add the pictures chosen, or all shown, to the slide-show list"));
    auto* copy = button(row, "copyAddressesButton", tr("&Copy Addresses"),
                        tr("Copy the addresses of the pictures chosen, or of all shown"));
    auto* close = button(row, "closeButton", tr("Close"), QString());
    // Turns an action into a slot that reads the chosen addresses at click time, not when the
    // button is made.
    const auto onChosen = [this](void (PickerActions::*action)(const std::vector<std::string>&)) {
        return [this, action] { (m_actions->*action)(chosenAddresses()); };
    };
    connect(download, &QPushButton::clicked, this, onChosen(&PickerActions::download));
    connect(album, &QPushButton::clicked, this, onChosen(&PickerActions::addToAlbum));
    connect(slideShow, &QPushButton::clicked, this, onChosen(&PickerActions::addToSlideShow));
    connect(copy, &QPushButton::clicked, this, onChosen(&PickerActions::copyAddresses));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Ctrl+S anywhere in the window presses Download, as its tool tip says.
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, download,
            &QPushButton::click);
    // Bound to the grid alone, so Copy in the address box still copies its text.
    auto* copyKey = new QShortcut(QKeySequence::Copy, m_grid, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copyKey, &QShortcut::activated, copy, &QPushButton::click);

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* each : {download, album, slideShow, copy})
        layout->addWidget(each);
    // The status label takes the spare width, which keeps Close at the right end.
    layout->addWidget(m_status, 1);
    layout->addWidget(close);
    return row;
}

void PicturePickerWindow::connectHandlers() {
    connect(m_filter, &PickerFilterBar::filterChanged, this, &PicturePickerWindow::applyFilter);
    // An order change goes straight to the model; the filter is read only on filterChanged().
    connect(m_filter, &PickerFilterBar::orderChanged, this,
            [this] { m_model->setOrder(m_filter->order()); });
    // A reset clears the view's selection, so the selection is read before the reset and put back
    // after it, by harvest position.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            &PicturePickerWindow::rememberSelection);
    connect(m_model, &QAbstractItemModel::modelReset, this, &PicturePickerWindow::restoreSelection);
    connect(m_grid, &QAbstractItemView::activated, this, &PicturePickerWindow::openViewer);
    // Find puts the keyboard in the address filter; Escape closes the window.
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, m_filter,
            &PickerFilterBar::focusText);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
}

void PicturePickerWindow::showHarvest(const QString& page, std::vector<HarvestedPicture> pictures) {
    setWindowTitle(QStringLiteral("%1 - %2").arg(QLatin1String(kCaption), page));
    m_headers.reset(); // sizes of the page before are not wanted any more
    // Cleared before the reset, so rememberSelection() finds nothing and no position of the old
    // page gets selected on the new one.
    m_grid->clearSelection();
    m_model->setPictures(std::move(pictures));
    m_grid->scrollToTop();
    // A thumbnail that comes before the header read tells the size as well.
    connect(&m_grid->thumbnails(), &picturegrid::ThumbnailCache::arrived, this,
            &PicturePickerWindow::thumbnailArrived, Qt::UniqueConnection);
    // Runs after setPictures() because it reads which of the model's pictures still lack a size.
    readUnknownSizes();
}

std::vector<std::string> PicturePickerWindow::chosenAddresses() const {
    std::vector<std::string> addresses;
    QList<int> rows = m_grid->selectedRows();
    // With nothing selected, every shown row counts, in shown order.
    if (rows.isEmpty())
        for (int row = 0; row < m_model->rowCount(); ++row)
            rows << row;
    for (int row : rows)
        addresses.push_back(m_model->pictureOfRow(row).address);
    return addresses;
}

bool PicturePickerWindow::sizesRead() const {
    // Also true when no picture needed a read, as both are then 0.
    return m_readCount == m_unread.size();
}

void PicturePickerWindow::readUnknownSizes() {
    m_unread.clear();
    m_readCount = 0;
    std::vector<std::string> addresses;
    const auto& pictures = m_model->pictures();
    // m_unread maps the reader's index to a harvest position: if pictures 0 and 2 lack a size,
    // m_unread is {0, 2}, and reader index 1 is position 2.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (!pictures[i].natural) {
            m_unread.push_back(i);
            addresses.push_back(pictures[i].address);
        }
    m_headers = std::make_unique<PictureHeaderReader>();
    connect(m_headers.get(), &PictureHeaderReader::headerRead, this,
            &PicturePickerWindow::headerRead);
    // The counts are refreshed once more when the reader ends, and then allSizesRead() is emitted.
    connect(m_headers.get(), &PictureHeaderReader::finished, this, [this] {
        updateCount();
        emit allSizesRead();
    });
    m_headers->start(std::move(addresses));
}

void PicturePickerWindow::headerRead(int index, const PictureHeader& header) {
    // Indexes outside this reader's list are ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= m_unread.size())
        return;
    ++m_readCount;
    m_model->updateHeader(m_unread[static_cast<std::size_t>(index)], header);
    updateCount();
}

void PicturePickerWindow::thumbnailArrived(const QString& address) {
    // The thumbnail may already be gone from the cache, and the model ignores one that found no
    // size.
    if (const auto* thumbnail = m_grid->thumbnails().find(address))
        m_model->updateFromThumbnail(address, thumbnail->naturalSize, thumbnail->bytes);
}

void PicturePickerWindow::applyFilter() {
    m_model->setFilter(m_filter->filter());
}

void PicturePickerWindow::rememberSelection() {
    m_selectedPositions.clear();
    // Rows are turned into harvest positions now, while the old rows still hold.
    for (int row : m_grid->selectedRows())
        m_selectedPositions.push_back(m_model->positionOf(row));
}

// The pictures chosen stay chosen while the filter lets them in.
void PicturePickerWindow::restoreSelection() {
    QItemSelection selection;
    for (std::size_t position : m_selectedPositions)
        if (const int row = m_model->rowOf(position); row >= 0)
            selection.select(m_model->index(row, 0), m_model->index(row, 0));
    if (!selection.isEmpty())
        m_grid->selectionModel()->select(selection, QItemSelectionModel::Select);
    // Every reset can change how many rows are shown, so the counts are refreshed here.
    updateCount();
}

void PicturePickerWindow::updateCount() {
    m_filter->showCount(m_model->rowCount(), m_model->totalCount(), m_model->unjudgedCount());
    // Reads, for example, "Reading sizes: 3 of 10" while the reader runs, and is empty once every
    // unread picture has been counted.
    m_status->setText(sizesRead()
                          ? QString()
                          : tr("Reading sizes: %1 of %2").arg(m_readCount).arg(m_unread.size()));
}

void PicturePickerWindow::openViewer(const QModelIndex& index) {
    if (!index.isValid())
        return;
    QStringList addresses;
    // The viewer gets every shown picture, in shown order, and opens at the one activated.
    for (int row = 0; row < m_model->rowCount(); ++row)
        addresses << QString::fromStdString(m_model->pictureOfRow(row).address);
    m_viewer->showPictures(addresses, index.row());
    m_viewer->show();
    m_viewer->raise();
    m_viewer->activateWindow();
}

} // namespace brisklet::ui
