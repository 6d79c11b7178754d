#pragma once

#include "PickerActions.h"
#include "pages/HarvestedPicture.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace brisklet {
class PictureHeaderReader;
struct PictureHeader;
namespace picturegrid {
class PictureGrid;
}
} // namespace brisklet

namespace brisklet::ui {

class HarvestModel;
class PickerFilterBar;
class PictureViewer;

// "Pick Pictures": every picture of a page in a picture grid with their natural sizes, the
// filters and orders over them, a large view, and what can be done with the pictures chosen
// (all those shown when none are). Sizes the page did not give are read from the pictures'
// headers and come in as they arrive.
class PicturePickerWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Pick Pictures";

    PicturePickerWindow(const albumdb::Database& db, MessageService& messages, PickerHooks hooks,
                        QWidget* parent = nullptr);
    ~PicturePickerWindow() override;

    // The pictures of the page at `page`, as harvested; the filters stay as they were.
    void showHarvest(const QString& page, std::vector<HarvestedPicture> pictures);

    HarvestModel& model() { return *m_model; }
    picturegrid::PictureGrid& grid() { return *m_grid; }
    PickerActions& actions() { return *m_actions; }
    // The addresses the actions take: the pictures selected, else all those shown.
    std::vector<std::string> chosenAddresses() const;
    // True once every size to read has come.
    bool sizesRead() const;

signals:
    void allSizesRead();

private:
    QWidget* buildButtons();
    void connectHandlers();
    void readUnknownSizes();
    void headerRead(int index, const PictureHeader& header);
    void thumbnailArrived(const QString& address);
    void applyFilter();
    void rememberSelection();
    void restoreSelection();
    void updateCount();
    void openViewer(const QModelIndex& index);

    HarvestModel* m_model = nullptr;
    PickerFilterBar* m_filter = nullptr;
    picturegrid::PictureGrid* m_grid = nullptr;
    PickerActions* m_actions = nullptr;
    PictureViewer* m_viewer = nullptr;
    QLabel* m_status = nullptr;
    std::unique_ptr<PictureHeaderReader> m_headers;
    std::vector<std::size_t> m_unread; // harvest positions of the sizes being read
    std::size_t m_readCount = 0;
    std::vector<std::size_t> m_selectedPositions; // kept over a change of rows
};

} // namespace brisklet::ui
