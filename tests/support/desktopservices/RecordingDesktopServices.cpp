// Stands in for the desktop's notification and screen-saver services on the session bus
// named by DBUS_SESSION_BUS_ADDRESS, writing each call it gets as one line of tab-separated
// fields on standard output, after a first line "ready". With --unanswered-notifications it
// takes notifications and never answers them, as a hung service does; with
// --slow-screen-saver MS it grants each hold MS milliseconds after recording it, as a busy
// desktop does.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

namespace {

void record(const QStringList& fields) {
    std::printf("%s\n", qPrintable(fields.join(QLatin1Char('\t'))));
    std::fflush(stdout);
}

class Notifications final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit Notifications(bool answered) : m_answered(answered) {}

public slots:
    uint Notify(const QString& application, uint replaces, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout) {
        Q_UNUSED(replaces);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        record({QStringLiteral("Notify"), application, icon, summary, body});
        if (!m_answered)
            setDelayedReply(true);
        return ++m_last;
    }

private:
    bool m_answered;
    uint m_last = 0;
};

class ScreenSaver final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit ScreenSaver(int answerDelayMs) : m_answerDelayMs(answerDelayMs) {}

public slots:
    uint Inhibit(const QString& application, const QString& reason) {
        ++m_last;
        record({QStringLiteral("Inhibit"), application, reason, QString::number(m_last)});
        if (m_answerDelayMs > 0) {
            setDelayedReply(true);
            const QDBusMessage reply = message().createReply(m_last);
            QTimer::singleShot(m_answerDelayMs, this,
                               [reply] { QDBusConnection::sessionBus().send(reply); });
        }
        return m_last;
    }
    void UnInhibit(uint cookie) { record({QStringLiteral("UnInhibit"), QString::number(cookie)}); }

private:
    int m_answerDelayMs;
    uint m_last = 100;
};

int optionValue(const QStringList& arguments, const QString& name) {
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : 0;
}

} // namespace

int main(int argc, char** argv) {
    // Goes with the test that started it, however the test ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    QCoreApplication application(argc, argv);
    const bool answered =
        !application.arguments().contains(QStringLiteral("--unanswered-notifications"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    Notifications notifications(answered);
    ScreenSaver screenSaver(
        optionValue(application.arguments(), QStringLiteral("--slow-screen-saver")));
    const auto exported = QDBusConnection::ExportAllSlots;
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                            exported) ||
        !bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                            exported) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications")) ||
        !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"))) {
        std::fprintf(stderr, "cannot serve on the session bus: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    record({QStringLiteral("ready")});
    return application.exec();
}

#include "RecordingDesktopServices.moc"
