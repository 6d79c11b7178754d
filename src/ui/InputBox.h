#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace brisklet::ui {

// The one-line input box.
class InputBox {
public:
    using Responder =
        std::function<std::optional<QString>(const QString& title, const QString& prompt)>;

    // The text as typed, or nothing when the user cancels. The box opens holding `text`.
    static std::optional<QString> ask(QWidget* parent, const QString& title, const QString& prompt,
                                      const QString& text = {});

    // Test seam: while set, every ask() is answered by `responder` and no box opens.
    static void setResponder(Responder responder);
};

} // namespace brisklet::ui
