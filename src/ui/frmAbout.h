#pragma once

#include "registry/MachineRegistry.h"

#include <QDialog>
#include <string>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace brisklet {
class MessageService;
}

namespace brisklet::ui {

// The about box: title, version, picture, description and disclaimer, OK, and a button that
// starts the desktop's system information program named in the machine registry.
class frmAbout final : public QDialog {
    Q_OBJECT

public:
    frmAbout(const registry::MachineRegistry& registry, MessageService& messages,
             QWidget* parent = nullptr);

    // Starts the system information program without waiting for it, or says it is unavailable.
    void StartSysInfo();

    bool GetKeyValue(registry::RegistryRoot root, const std::string& keyName,
                     const std::string& subKeyRef, std::string& keyVal) const;

private:
    void cmdOK_Click();
    void cmdSysInfo_Click();

    registry::MachineRegistry m_registry;
    MessageService& m_messages;

    QLabel* Image1;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* lblDisclaimer;
    QFrame* linEtched;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
    QPlainTextEdit* txtBaseHtmlCode;
};

// Shows the about box modally over parent. The one box is made on first use and kept; it reads
// the registry of the installed program.
void showAboutBox(MessageService& messages, QWidget* parent);

} // namespace brisklet::ui
