#pragma once

#include <QEventLoop>
#include <QTimer>

namespace brisklet {

// Runs the event loop until finish() is called or the limit passes, so windows keep painting
// meanwhile and no wait lasts for ever.
class BoundedWait {
public:
    explicit BoundedWait(int milliseconds) : m_milliseconds(milliseconds) {}

    void finish() {
        m_finished = true;
        m_loop.quit();
    }

    // For connections that must end with the wait.
    QObject* context() { return &m_loop; }

    // True when finish() came before the limit.
    bool exec() {
        if (m_finished)
            return true;
        QTimer::singleShot(m_milliseconds, &m_loop, &QEventLoop::quit);
        m_loop.exec(QEventLoop::ExcludeUserInputEvents);
        return m_finished;
    }

private:
    int m_milliseconds;
    bool m_finished = false;
    QEventLoop m_loop;
};

// Waits for one `signal` of `sender`, at most `milliseconds`. True when it came.
template <typename Sender, typename Signal>
bool waitForSignal(const Sender* sender, Signal signal, int milliseconds) {
    BoundedWait wait(milliseconds);
    QObject::connect(sender, signal, wait.context(), [&wait] { wait.finish(); });
    return wait.exec();
}

} // namespace brisklet
