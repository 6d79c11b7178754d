#pragma once

// Small helpers the album dialog tests share: reading the list, clicking, describing messages.
#include "common/Messages.h"
#include "support/Controls.h"

#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <vector>

namespace brisklet::test {

inline QListWidget* albumList(const QWidget& window) {
    return control<QListWidget>(window, "albumList");
}

inline QStringList listedAlbums(const QWidget& window) {
    QStringList names;
    for (int row = 0; row < albumList(window)->count(); ++row)
        names << albumList(window)->item(row)->text();
    return names;
}

// The selected entry's text, or a null string when none is selected.
inline QString selectedAlbum(const QWidget& window) {
    const auto selected = albumList(window)->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

// A click at `at` of `widget`, delivered through its shown window as the window system
// delivers one: a right press opens the context menu, a double click follows two presses.
inline void clickThroughWindow(QWidget* widget, Qt::MouseButton button, QPoint at,
                               bool twice = false) {
    QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, at);
    if (twice)
        QTest::mouseDClick(window->windowHandle(), button, {}, inWindow);
    else
        QTest::mouseClick(window->windowHandle(), button, {}, inWindow);
}

// Each message as "title | icon | buttons | text", for comparing whole sequences at once.
inline QStringList described(const std::vector<Message>& messages) {
    static const char* const icons[] = {"none", "information", "exclamation", "critical"};
    QStringList lines;
    for (const Message& message : messages)
        lines << QStringLiteral("%1 | %2 | %3 | %4")
                     .arg(QString::fromStdString(message.title),
                          QLatin1String(icons[static_cast<int>(message.icon)]),
                          message.buttons == MessageButtons::YesNo ? QLatin1String("yes/no")
                                                                   : QLatin1String("ok"),
                          QString::fromStdString(message.text));
    return lines;
}

} // namespace brisklet::test
