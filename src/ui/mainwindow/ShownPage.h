#pragma once

#include "PaneContent.h"
#include "PaneDocument.h"

#include <QObject>
#include <QUrl>

class QWebEngineLoadingInfo;

namespace brisklet::webengine {
class BrowserPane;
}

namespace brisklet::ui {

// The page a browser pane shows, as the page buttons see it: the content the window last sent
// the pane, once the page it lands on has loaded; Other while a page is on its way, after a
// failed load, or when the pane has gone anywhere else.
class ShownPage final : public QObject, public PaneDocument {
    Q_OBJECT
public:
    explicit ShownPage(webengine::BrowserPane& pane, QObject* parent = nullptr);

    // The pane is about to load `content`, which lands on `address` (whatever its query).
    void expect(PaneContent content, const QUrl& address);

    bool isLoaded() const override;
    PaneContent content() const override { return m_shown; }
    void readSnapshot(std::function<void(Result<DocumentSnapshot>)> done) override;
    Result<DocumentSnapshot> waitForSnapshot() override;

signals:
    void changed();

private:
    void follow(const QWebEngineLoadingInfo& info);
    void setShown(PaneContent shown);

    webengine::BrowserPane& m_pane;
    PaneContent m_expected = PaneContent::Other;
    QUrl m_address;
    PaneContent m_shown = PaneContent::Other;
};

} // namespace brisklet::ui
