/*
 * The desktop defaults of MainWindowServices: the user's browser through QDesktopServices and a Qt
 * text dialog for the page address.
 */
#include "MainWindowServices.h"

#include <QDesktopServices>
#include <QInputDialog>
#include <QUrl>

namespace brisklet::ui {

bool openInDesktopBrowser(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

std::optional<QString> askPageAddress(QWidget* parent) {
    bool ok = false;
    const QString address =
        QInputDialog::getText(parent, QStringLiteral("Album of Address"),
                              QStringLiteral("Address of the page whose pictures you want to see:"),
                              QLineEdit::Normal, QString(), &ok);
    // Cancel gives nothing, but OK on an empty field gives an empty address for the caller to
    // judge.
    return ok ? std::optional<QString>(address) : std::nullopt;
}

} // namespace brisklet::ui
