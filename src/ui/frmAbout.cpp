/*
 * Builds the about box by hand, placing each widget at fixed twip coordinates converted to pixels.
 * OK accepts the dialog. System Info starts the tool that the machine registry names, without
 * waiting for it, and shows a message when no tool is found or it fails to start. showAboutBox()
 * keeps a single box across calls in a static guarded pointer and runs it modally. GetKeyValue
 * passes straight through to the registry copy the box holds.
 */
#include "frmAbout.h"

#include "common/Messages.h"
#include "registry/SystemInformationTool.h"
#include "startup/Main.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

namespace brisklet::ui {
namespace {

// Layouts are drawn in twips: 15 to a pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

// Integer division truncates, so the box's 5730 by 3555 twips become 382 by 237 pixels.
QRect twips(int left, int top, int width, int height) {
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
            height / kTwipsPerPixel};
}

// Every text on the box shares this look: navy, wrapped, aligned top left, in a sans serif font at
// the given point size.
QLabel* blueLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                  double pointSize, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setStyleSheet(QStringLiteral("color: #000080;"));
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* pushButton = new QPushButton(text, parent);
    pushButton->setObjectName(QString::fromLatin1(name));
    pushButton->setGeometry(geometry);
    return pushButton;
}

} // namespace

frmAbout::frmAbout(const registry::MachineRegistry& registry, MessageService& messages,
                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_registry(registry), m_messages(messages) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Tessaly Brisklet"));
    // The fixed size goes through the same conversion and comes to 382 by 237 pixels.
    setFixedSize(twips(0, 0, 5730, 3555).size());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twips(240, 240, 735, 735));
    // 735 twips come to 49 pixels, and the icon is scaled into that square with its aspect ratio
    // kept.
    Image1->setPixmap(QPixmap(QStringLiteral(":/brisklet/icons/brisklet-64.png"))
                          .scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    lblTitle = blueLabel(this, "lblTitle", QStringLiteral("Tessaly Brisklet"),
                         twips(1050, 360, 4005, 480), 12, true);
    lblVersion = blueLabel(this, "lblVersion", QStringLiteral("Version 1.0"),
                           twips(1080, 780, 3885, 225), 9.75);
    lblDescription = blueLabel(
        this, "lblDescription",
        QStringLiteral("Brisklet gathers the pictures you find on the web into slide shows and "
                       "picture albums, and shows them as galleries on your desktop."),
        twips(1080, 1080, 3915, 1170), 9.75);
    lblDisclaimer = blueLabel(
        this, "lblDisclaimer",
        QStringLiteral("Pictures you collect belong to their owners: respect their rights. "
                       "Brisklet is provided as is, without warranty of any kind."),
        twips(255, 2625, 3870, 825), 8);

    // Etched: a grey line above a white one.
    linEtched = new QFrame(this);
    linEtched->setObjectName(QStringLiteral("linEtched"));
    linEtched->setFrameShape(QFrame::HLine);
    linEtched->setFrameShadow(QFrame::Sunken);
    // 30 twips come to a 2-pixel strip for the sunken line.
    linEtched->setGeometry(twips(240, 2430, 5265, 30));

    cmdOK = button(this, "cmdOK", QStringLiteral("OK"), twips(4245, 2625, 1260, 345));
    // Enter presses OK; Esc closes the box as OK does, through the dialog's own reject.
    cmdOK->setDefault(true);
    // The ampersand makes S the mnemonic, so Alt+S presses the button.
    cmdSysInfo =
        button(this, "cmdSysInfo", QStringLiteral("&System Info..."), twips(4260, 3075, 1245, 345));

    // Hidden place of the album page prologue; the album writers read the stored prologue.
    txtBaseHtmlCode = new QPlainTextEdit(this);
    txtBaseHtmlCode->setObjectName(QStringLiteral("txtBaseHtmlCode"));
    txtBaseHtmlCode->setGeometry(twips(120, 1200, 6495, 1575));
    txtBaseHtmlCode->setReadOnly(true);
    txtBaseHtmlCode->hide();

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

void frmAbout::cmdOK_Click() {
    accept();
}

void frmAbout::cmdSysInfo_Click() {
    StartSysInfo();
}

void frmAbout::StartSysInfo() {
    // The tool is looked up again on each click, and a missing tool and a failed start both lead
    // to the same message.
    const auto tool = registry::systemInformationTool(m_registry);
    if (tool && QProcess::startDetached(QString::fromStdString(tool->string()), {}))
        return;
    m_messages.show(
        {"System Information Is Unavailable At This Time", std::string(kApplicationTitle)});
}

bool frmAbout::GetKeyValue(registry::RegistryRoot root, const std::string& keyName,
                           const std::string& subKeyRef, std::string& keyVal) const {
    // The read goes through the dialog's own copy of the registry, made at construction.
    return m_registry.GetKeyValue(root, keyName, subKeyRef, keyVal);
}

void showAboutBox(MessageService& messages, QWidget* parent) {
    // The static QPointer outlives each call and turns null if the box is destroyed, for example
    // along with its parent; a new box is then built.
    static QPointer<frmAbout> box;
    if (box.isNull()) {
        // The registry here is local, but frmAbout keeps its own copy, so the box does not rely on
        // it after this block.
        const registry::MachineRegistry registry(
            registry::MachineRegistry::installedLocation(runningProgramFolder()));
        box = new frmAbout(registry, messages, parent);
    }
    // exec() blocks until the box closes, and later calls reuse this instance with the parent it
    // was first given.
    box->exec();
}

} // namespace brisklet::ui
