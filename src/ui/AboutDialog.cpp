/*
 * Builds the about box by hand at fixed twip positions converted to pixels, with labels made by
 * blueLabel() and buttons made by button(). The box keeps a copy of the machine registry it is
 * given and uses it to find the system information program, which the System Info button starts
 * detached. showAboutBox() makes one box on first use and shows it modally again on later calls.
 */
#include "AboutDialog.h"

#include "DesktopLook.h"
#include "Twips.h"
#include "common/Application.h"
#include "common/Messages.h"
#include "registry/SystemInformationTool.h"
#include "startup/Launch.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

namespace brisklet::ui {
namespace {

// Makes a word-wrapped, top-left aligned label in a Sans Serif font of the given point size,
// coloured with readableBlue() applied to a dark blue; parent owns it.
QLabel* blueLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                  double pointSize, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(readableBlue(QColor(0, 0, 128)).name()));
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Makes a push button owned by parent, named for lookup and placed at geometry.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* pushButton = new QPushButton(text, parent);
    pushButton->setObjectName(QString::fromLatin1(name));
    pushButton->setGeometry(geometry);
    return pushButton;
}

} // namespace

AboutDialog::AboutDialog(const registry::MachineRegistry& registry, MessageService& messages,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_registry(registry), m_messages(messages) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About Tessaly Brisklet"));
    // setFixedSize both sets and locks the size, so the twip positions below never have to adapt.
    setFixedSize(pixels(5730), pixels(3555));

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setGeometry(twipsRect(240, 240, 735, 735));
    // The icon is scaled to the label's size, already set from its twip rectangle above, keeping
    // its aspect ratio.
    m_picture->setPixmap(
        QPixmap(QStringLiteral(":/brisklet/icons/brisklet-64.png"))
            .scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    m_title = blueLabel(this, "title", QStringLiteral("Tessaly Brisklet"),
                        twipsRect(1050, 360, 4005, 480), 12, true);
    m_version = blueLabel(this, "version", QStringLiteral("Version 1.0"),
                          twipsRect(1080, 780, 3885, 225), 9.75);
    m_description = blueLabel(
        this, "description",
        QStringLiteral("Brisklet gathers the pictures you find on the web into slide shows and "
                       "picture albums, and shows them as galleries on your desktop."),
        twipsRect(1080, 1080, 3915, 1170), 9.75);
    m_disclaimer = blueLabel(
        this, "disclaimer",
        QStringLiteral("Pictures you collect belong to their owners: respect their rights. "
                       "Brisklet is provided as is, without warranty of any kind."),
        twipsRect(255, 2625, 3870, 825), 8);

    // Etched: a grey line above a white one.
    m_separator = new QFrame(this);
    m_separator->setObjectName(QStringLiteral("separator"));
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken);
    m_separator->setGeometry(twipsRect(240, 2430, 5265, 30));

    m_okButton = button(this, "okButton", QStringLiteral("OK"), twipsRect(4245, 2625, 1260, 345));
    // Enter presses OK; Esc closes the box as OK does, through the dialog's own reject.
    m_okButton->setDefault(true);
    m_systemInfoButton = button(this, "systemInfoButton", QStringLiteral("&System Info..."),
                                twipsRect(4260, 3075, 1245, 345));

    // OK accepts. Esc reaches QDialog's reject instead, so exec() answers Rejected for it, though
    // the box closes the same way.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_systemInfoButton, &QPushButton::clicked, this, &AboutDialog::startSystemInformation);
}

void AboutDialog::startSystemInformation() {
    const auto tool = registry::systemInformationTool(m_registry);
    // A missing tool path and a failed start both fall through to the message below; the program
    // is never waited for.
    if (tool && QProcess::startDetached(QString::fromStdString(tool->string()), {}))
        return;
    m_messages.show(
        {"System Information Is Unavailable At This Time", std::string(kApplicationTitle)});
}

bool AboutDialog::keyValue(registry::RegistryRoot root, std::string_view keyPath,
                           std::string_view valueName, std::string& value) const {
    return m_registry.keyValue(root, keyPath, valueName, value);
}

void showAboutBox(MessageService& messages, QWidget* parent) {
    // QPointer turns null if the box is destroyed, for example along with its parent, so a new one
    // is made on the next call.
    static QPointer<AboutDialog> box;
    // Only the first call's parent and messages are used; later calls reuse the box as it was
    // made.
    if (box.isNull()) {
        // The registry is read from the installed location beside the running executable. The box
        // copies it into its own member, so this local may end with the block.
        const registry::MachineRegistry registry(
            registry::MachineRegistry::installedLocation(runningProgramFolder()));
        box = new AboutDialog(registry, messages, parent);
    }
    // exec() blocks until the box is closed.
    box->exec();
}

} // namespace brisklet::ui
