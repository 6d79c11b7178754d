#pragma once

#include "AlbumManagerHooks.h"

#include <QDialog>
#include <optional>
#include <vector>

class QListWidget;

namespace brisklet::ui {

// "Move to Album..." and "Copy to Album...": the lists the pictures can go to; a double click
// or Enter chooses.
class ListChooserDialog final : public QDialog {
    Q_OBJECT
public:
    ListChooserDialog(const QString& title, const std::vector<ListChoice>& choices,
                      QWidget* parent = nullptr);

    // The list chosen, or nothing on Cancel.
    static std::optional<albumdb::PictureList> ask(QWidget* parent, const QString& title,
                                                   const std::vector<ListChoice>& choices);

private:
    QListWidget* m_lists = nullptr;
};

} // namespace brisklet::ui
