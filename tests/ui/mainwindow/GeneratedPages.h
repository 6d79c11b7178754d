#pragma once

#include "ui/mainwindow/MainWindow.h"

#include <QObject>
#include <string>
#include <vector>

namespace brisklet::test {

// The pages a main window generates and shows in its preview pane, in the order it shows them.
class GeneratedPages : public QObject {
public:
    struct Page {
        std::string text;
        ui::PaneContent content;
    };

    explicit GeneratedPages(ui::MainWindow& window) {
        connect(&window, &ui::MainWindow::generatedPageShown, this,
                [this](const std::string& text, ui::PaneContent content) {
                    m_shown.push_back({text, content});
                });
    }

    const std::vector<Page>& shown() const { return m_shown; }
    // The text of the page shown last; empty before the first.
    std::string last() const { return m_shown.empty() ? std::string() : m_shown.back().text; }

private:
    std::vector<Page> m_shown;
};

} // namespace brisklet::test
