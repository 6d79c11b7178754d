#pragma once

#include <QProgressDialog>

namespace brisklet {

// How many pictures are done, with a Cancel button; modal to its window only, so the window
// keeps painting while the pictures come in.
class DownloadProgressDialog final : public QProgressDialog {
    Q_OBJECT
public:
    DownloadProgressDialog(int total, QWidget* window);

    void showCount(int done, int total);
};

} // namespace brisklet
