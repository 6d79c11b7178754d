#pragma once

#include "registry/MachineRegistry.h"

#include <QDialog>
#include <string>
#include <string_view>

class QFrame;
class QLabel;
class QPushButton;

namespace brisklet {
class MessageService;
}

namespace brisklet::ui {

// The about box: title, version, picture, description and disclaimer, OK, and a button that
// starts the desktop's system information program named in the machine registry.
class AboutDialog final : public QDialog {
    Q_OBJECT

public:
    AboutDialog(const registry::MachineRegistry& registry, MessageService& messages,
                QWidget* parent = nullptr);

    // Starts the system information program without waiting for it, or says it is unavailable.
    void startSystemInformation();

    // A value of the registry the box reads, as MachineRegistry::keyValue reads it.
    bool keyValue(registry::RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                  std::string& value) const;

private:
    registry::MachineRegistry m_registry;
    MessageService& m_messages;

    QLabel* m_picture = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_disclaimer = nullptr;
    QFrame* m_separator = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_systemInfoButton = nullptr;
};

// Shows the about box modally over parent. The one box is made on first use and kept; it reads
// the registry of the installed program.
void showAboutBox(MessageService& messages, QWidget* parent);

} // namespace brisklet::ui
