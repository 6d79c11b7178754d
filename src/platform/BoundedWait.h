#pragma once

#include <QEventLoop>
#include <QTimer>
#include <vector>

namespace brisklet {

// Runs the event loop until finish() is called or the limit passes, so windows keep painting
// meanwhile and no wait lasts for ever.
class BoundedWait {
public:
    // Whether the user's clicks and keys are handled during the wait or held until it ends.
    enum class UserInput { Held, Handled };

    explicit BoundedWait(int milliseconds, UserInput input = UserInput::Held)
        : m_milliseconds(milliseconds), m_input(input) {}
    BoundedWait(const BoundedWait&) = delete;
    BoundedWait& operator=(const BoundedWait&) = delete;

    void finish() {
        m_finished = true;
        m_loop.quit();
    }

    // For connections that must end with the wait.
    QObject* context() { return &m_loop; }

    // True when finish() came before the limit and the wait was not abandoned.
    bool exec() {
        if (m_finished)
            return true;
        if (abandonments() > 0)
            return false;
        QTimer::singleShot(m_milliseconds, &m_loop, &QEventLoop::quit);
        running().push_back(this);
        m_loop.exec(m_input == UserInput::Held ? QEventLoop::ExcludeUserInputEvents
                                               : QEventLoop::AllEvents);
        std::erase(running(), this);
        return m_finished;
    }

private:
    friend class AbandonedWaits;

    // The waits of this thread now running, innermost last.
    static std::vector<BoundedWait*>& running() {
        thread_local std::vector<BoundedWait*> waits;
        return waits;
    }
    static int& abandonments() {
        thread_local int count = 0;
        return count;
    }

    int m_milliseconds;
    UserInput m_input;
    bool m_finished = false;
    QEventLoop m_loop;
};

// While one lives, the waits of this thread give up: those running end at once and those
// started meanwhile do not wait at all. A window that closes keeps one until it is gone, so
// the commands it leaves on the stack unwind without waiting for anything.
class AbandonedWaits {
public:
    AbandonedWaits() {
        ++BoundedWait::abandonments();
        for (BoundedWait* wait : BoundedWait::running())
            wait->m_loop.quit();
    }
    ~AbandonedWaits() { --BoundedWait::abandonments(); }
    AbandonedWaits(const AbandonedWaits&) = delete;
    AbandonedWaits& operator=(const AbandonedWaits&) = delete;
};

// Waits for one `signal` of `sender`, at most `milliseconds`. True when it came.
template <typename Sender, typename Signal>
bool waitForSignal(const Sender* sender, Signal signal, int milliseconds) {
    BoundedWait wait(milliseconds);
    QObject::connect(sender, signal, wait.context(), [&wait] { wait.finish(); });
    return wait.exec();
}

} // namespace brisklet
