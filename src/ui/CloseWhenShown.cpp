#include "CloseWhenShown.h"

#include <QDialog>
#include <QEvent>
#include <QTimer>

namespace brisklet::ui {
namespace {

class FirstPaintWatcher final : public QObject {
public:
    explicit FirstPaintWatcher(QDialog& dialog) : QObject(&dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_dialog && event->type() == QEvent::Paint) {
            m_dialog.removeEventFilter(this);
            QTimer::singleShot(0, &m_dialog, &QDialog::reject);
        }
        return false;
    }

private:
    QDialog& m_dialog;
};

} // namespace

void closeWhenShown(QDialog& dialog) {
    dialog.installEventFilter(new FirstPaintWatcher(dialog));
}

} // namespace brisklet::ui
