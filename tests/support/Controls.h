#pragma once

#include <QString>
#include <QWidget>
#include <stdexcept>
#include <string>

namespace brisklet::test {

// The control of `window` named `name`; a test fails loudly when the window has none.
template <typename Control> Control* control(const QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    if (found == nullptr)
        throw std::runtime_error(std::string("no control named ") + name);
    return found;
}

} // namespace brisklet::test
