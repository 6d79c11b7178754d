/*
 * Shows how many of a download's pictures are done; the constructor shows 0 of the total at once,
 * and showCount() sets the maximum, value and label together.
 */
#include "DownloadProgressDialog.h"

namespace brisklet {

DownloadProgressDialog::DownloadProgressDialog(int total, QWidget* window)
    : QProgressDialog(window) {
    setWindowTitle(tr("Download Images"));
    setWindowModality(Qt::WindowModal);
    // With auto close and reset off, reaching the maximum leaves the dialog up until its owner
    // hides it.
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    showCount(0, total);
}

void DownloadProgressDialog::showCount(int done, int total) {
    setMaximum(total);
    setValue(done);
    setLabelText(tr("Downloaded %1 of %2 image(s)").arg(done).arg(total));
}

} // namespace brisklet
