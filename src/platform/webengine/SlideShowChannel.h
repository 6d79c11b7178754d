#pragma once

#include <QObject>

class QWebEnginePage;

namespace brisklet::webengine {

// The slide-show page's line to the window (QWebChannel): the page hears the interval chosen
// last when it connects, and reports whether its show runs and at which interval. Only the
// program's own generated pages are heard.
class SlideShowChannel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int interval READ interval NOTIFY intervalChanged)
public:
    SlideShowChannel(QWebEnginePage& page, QObject* parent = nullptr);

    int interval() const { return m_interval; }
    // Given to the pages that connect from now on; 0 leaves them their own.
    void setInterval(int seconds);

    // Called by the page.
    Q_INVOKABLE void report(bool running, double seconds);

signals:
    void intervalChanged();
    void reported(bool running, double seconds);

private:
    QWebEnginePage& m_page;
    int m_interval = 0;
};

} // namespace brisklet::webengine
