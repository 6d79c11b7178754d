#pragma once

#include "common/Result.h"
#include "pages/DocumentSnapshot.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <string>

namespace brisklet::ui {

class PreviewWindow;

// "Album of Address...": the page at an address, loaded out of sight; its album is logged and
// shown in the preview pane. The window awaits it as the page to come, so that another command,
// a new address or closing the window drops it before it shows.
class LinkedPageAlbum final : public QObject {
    Q_OBJECT
public:
    // How long the page may take to load, and then to be read.
    static constexpr std::chrono::milliseconds kPageWait{30000};

    // Starts loading `address` and returns at once.
    static void load(PreviewWindow& window, const QUrl& address);

private:
    LinkedPageAlbum(PreviewWindow& window, const QUrl& address);
    void start();
    void loadEnded(bool loaded);
    void readDocument();
    void showAlbum(Result<DocumentSnapshot> document);
    void giveUp(const std::string& why);

    PreviewWindow& m_window;
    QUrl m_address;
    QMetaObject::Connection m_loading;
    QTimer m_limit;
    bool m_reading = false;
};

} // namespace brisklet::ui
