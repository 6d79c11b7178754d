#pragma once

#include "PaneContent.h"

#include <QObject>
#include <QUrl>

class QWebEngineLoadingInfo;
class QWebEnginePage;

namespace brisklet::ui {

// Follows what a browser pane shows: the content the window last sent it, once the page it
// lands on has loaded; Other while a page is on its way, after a failed load, or when the pane
// has gone anywhere else.
class ShownPage final : public QObject {
    Q_OBJECT
public:
    explicit ShownPage(QWebEnginePage& page, QObject* parent = nullptr);

    // The pane is about to load `content`, which lands on `address` (whatever its query).
    void expect(PaneContent content, const QUrl& address);
    PaneContent content() const { return m_shown; }

signals:
    void changed();

private:
    void follow(const QWebEngineLoadingInfo& info);
    void setShown(PaneContent shown);

    PaneContent m_expected = PaneContent::Other;
    QUrl m_address;
    PaneContent m_shown = PaneContent::Other;
};

} // namespace brisklet::ui
