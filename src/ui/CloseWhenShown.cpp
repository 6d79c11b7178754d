/*
 * Installs a filter owned by the dialog that waits for its first paint, removes itself, writes the
 * shown line to standard error and then rejects the dialog.
 */
#include "CloseWhenShown.h"

#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <cstdio>

namespace brisklet::ui {
namespace {

class FirstPaintWatcher final : public QObject {
public:
    explicit FirstPaintWatcher(QDialog& dialog) : QObject(&dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_dialog && event->type() == QEvent::Paint) {
            m_dialog.removeEventFilter(this);
            // What a measuring script checks before it counts the run.
            std::fprintf(stderr, "shown: %s\n", qUtf8Printable(m_dialog.windowTitle()));
            // The zero-delay timer lets the paint in progress finish first, and returning false
            // still delivers it.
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
