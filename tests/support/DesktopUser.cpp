/*
 * Drives a virtual X display by running xdotool as a child process, with DISPLAY set to the
 * display given at construction. Each query or action is one xdotool run, and its standard output
 * is the answer. seesWindow and visibleWindows read window ids from a visible-only search. press,
 * type and goTo send input. chooseFromContextMenu combines both to retry a right-click menu until
 * a condition holds.
 */
#include "DesktopUser.h"

#include <QProcess>
#include <QTest>

namespace brisklet::test {

DesktopUser::DesktopUser(const std::string& display) : m_display(QString::fromStdString(display)) {}

QString DesktopUser::xdotool(const QStringList& arguments) const {
    QProcess tool;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    // Waits at most 10 seconds. If the tool fails or hangs, the output is whatever was written, so
    // seesWindow then answers false.
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

bool DesktopUser::seesWindow(const QString& title) const {
    return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), title})
                .trimmed()
                .isEmpty();
}

int DesktopUser::visibleWindows() const {
    // An empty name pattern matches every visible window. The search prints one id per line, so
    // the line count is the window count.
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--name"), QString()})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .size();
}

void DesktopUser::press(const QStringList& keys) const {
    xdotool(QStringList{QStringLiteral("key")} + keys);
}

void DesktopUser::type(const QString& text) const {
    // A 20 ms pause between keystrokes.
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

void DesktopUser::goTo(const QString& address) const {
    press({QStringLiteral("ctrl+l")});
    type(address);
    press({QStringLiteral("Return")});
}

bool DesktopUser::chooseFromContextMenu(int x, int y, const QStringList& keys,
                                        const std::function<bool()>& chosen) const {
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The count is taken before the click, so the menu's own window shows up as an increase.
        const int before = visibleWindows();
        xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                 QStringLiteral("click"), QStringLiteral("3")});
        // If no new window appears within 5 seconds, Escape closes whatever may have opened and
        // the click is retried, up to five attempts in all.
        if (!QTest::qWaitFor([&] { return visibleWindows() > before; }, 5000)) {
            press({QStringLiteral("Escape")});
            continue;
        }
        press(keys);
        // If `chosen` does not hold within 30 seconds, the loop right-clicks again.
        if (QTest::qWaitFor(chosen, 30000))
            return true;
    }
    return false;
}

} // namespace brisklet::test
