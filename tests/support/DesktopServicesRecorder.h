#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

namespace brisklet::test {

// The recording notification and screen-saver services (recording-desktop-services) on the
// session bus at `address`, for as long as this object lives. Each call they got is one entry of
// calls(): its tab-separated fields.
class DesktopServicesRecorder {
public:
    explicit DesktopServicesRecorder(const QString& address, const QStringList& arguments = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(BRISKLET_RECORDING_DESKTOP_SERVICES), arguments);
        m_ready = waitForCalls(0);
    }
    ~DesktopServicesRecorder() {
        m_process.kill();
        m_process.waitForFinished();
    }

    bool isReady() const { return m_ready; }

    // Reads until `count` calls have come, or the bound has passed; whether they came.
    bool waitForCalls(qsizetype count, int boundMs = 30000) {
        const QDeadlineTimer deadline(boundMs);
        while (!lines().contains(QStringLiteral("ready")) || calls().size() < count) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return false;
            // The caller's answers from the bus come meanwhile.
            if (QCoreApplication::instance() != nullptr)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            m_process.waitForReadyRead(20);
        }
        return true;
    }

    // The calls so far, oldest first, each as its fields.
    QList<QStringList> calls() {
        QList<QStringList> calls;
        for (const QString& line : lines()) {
            if (line != QStringLiteral("ready"))
                calls << line.split(QLatin1Char('\t'));
        }
        return calls;
    }

private:
    const QStringList& lines() {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        m_lines = m_output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!m_output.endsWith(QLatin1Char('\n')) && !m_lines.isEmpty())
            m_lines.removeLast();
        return m_lines;
    }

    QProcess m_process;
    QString m_output;
    QStringList m_lines;
    bool m_ready = false;
};

} // namespace brisklet::test
