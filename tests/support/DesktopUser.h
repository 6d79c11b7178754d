#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

namespace brisklet::test {

// A user at a virtual display, through xdotool: looks at the windows shown, clicks and types.
class DesktopUser {
public:
    explicit DesktopUser(const std::string& display);

    // Whether a window whose title matches `title` (a regular expression) is shown.
    bool seesWindow(const QString& title) const;
    int visibleWindows() const;
    void press(const QStringList& keys) const;
    void type(const QString& text) const;

    // Goes to `address` in the browser that has the focus, as a user would: the address bar,
    // the address typed, and Enter.
    void goTo(const QString& address) const;

    // A right click at (x, y) opens the context menu and `keys` pick an entry, until `chosen`
    // holds within 30 seconds. A menu that does not show within a while is tried again; so is
    // a choice that had no effect. Answers whether `chosen` came to hold.
    bool chooseFromContextMenu(int x, int y, const QStringList& keys,
                               const std::function<bool()>& chosen) const;

private:
    QString xdotool(const QStringList& arguments) const;

    QString m_display;
};

} // namespace brisklet::test
