// The about box offscreen: its texts and layout, the keys that close it, and the system
// information button with a registry of the test's own.
#include "ui/AboutDialog.h"

#include "support/Controls.h"
#include "support/RecordingMessageService.h"
#include "support/TempProgramFolder.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <memory>

using namespace brisklet;

// Each test builds a new dialog over a registry file it writes into a folder in the build tree,
// and reads back the messages the dialog recorded through m_messages.
class AboutDialogTest : public QObject {
    Q_OBJECT

private:
    // Registries are read only where nobody else can change them.
    test::TempProgramFolder m_folder{test::TempPlace::BuildTree};
    test::RecordingMessageService m_messages;
    std::unique_ptr<ui::AboutDialog> m_box;

    std::filesystem::path registryFile() const { return m_folder.path() / "registry.conf"; }

    // Writes text as the whole registry file, an empty string giving an empty file, and builds a
    // new dialog over it; the reset destroys the previous dialog.
    ui::AboutDialog& boxWithRegistry(const std::string& text) {
        std::ofstream(registryFile(), std::ios::binary) << text;
        m_box = std::make_unique<ui::AboutDialog>(registry::MachineRegistry(registryFile()),
                                                  m_messages);
        return *m_box;
    }

    template <typename T> T* control(const char* name) { return test::control<T>(*m_box, name); }

    // Registry text with one key whose PATH value is the given path, quoted as it is; for "/x" the
    // value line reads "PATH"="/x".
    static std::string msInfoPath(const std::string& path) {
        return "[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n\"PATH\"=\"" + path + "\"\n";
    }

private slots:
    // Runs before every test function and every data row, so no row sees messages or a registry
    // file left by another.
    void init() {
        m_messages.shown.clear();
        std::filesystem::remove(registryFile());
    }
    void cleanup() { m_box.reset(); }

    void textsAndLayout() {
        auto& box = boxWithRegistry("");
        QCOMPARE(box.windowTitle(), QStringLiteral("About Tessaly Brisklet"));
        // The size and the geometries below are exact pixels, so any change of layout fails these
        // checks.
        QCOMPARE(box.size(), QSize(382, 237));
        QVERIFY(
            !(box.windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
        QCOMPARE(control<QLabel>("title")->text(), QStringLiteral("Tessaly Brisklet"));
        QVERIFY(control<QLabel>("title")->font().bold());
        QCOMPARE(control<QLabel>("version")->text(), QStringLiteral("Version 1.0"));
        QVERIFY(control<QLabel>("description")->text().contains(QStringLiteral("Brisklet")));
        QVERIFY(control<QLabel>("disclaimer")->text().contains(QStringLiteral("warranty")));
        QVERIFY(!control<QLabel>("picture")->pixmap().isNull());
        QCOMPARE(control<QPushButton>("okButton")->text(), QStringLiteral("OK"));
        QCOMPARE(control<QPushButton>("systemInfoButton")->text(),
                 QStringLiteral("&System Info..."));
        QCOMPARE(control<QPushButton>("okButton")->geometry(), QRect(283, 175, 84, 23));
        QCOMPARE(control<QPushButton>("systemInfoButton")->geometry(), QRect(284, 205, 83, 23));
        QCOMPARE(control<QLabel>("title")->geometry(), QRect(70, 24, 267, 32));
    }

    void closingKeysPressOk_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void closingKeysPressOk() {
        QFETCH(int, key);
        auto& box = boxWithRegistry("");
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Both Enter and Esc must hide the box without any message being shown.
        QTest::keyClick(&box, Qt::Key(key));
        QVERIFY(!box.isVisible());
        QVERIFY(m_messages.shown.empty());
    }

    void unavailableSystemInformation_data() {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("registry");
        // Four ways to find no program: no file, a file without the key, a path to nothing, and a
        // folder entry under another key whose folder lacks the program. Each must give the same
        // single message.
        QTest::newRow("no registry file") << false << QString();
        QTest::newRow("no entry") << true << QStringLiteral("[SOFTWARE\\Other]\n\"PATH\"=\"/x\"\n");
        QTest::newRow("a program that cannot start")
            << true << QString::fromStdString(msInfoPath("/no/such/program"));
        QTest::newRow("shared tools folder without the program")
            << true
            << QStringLiteral("[SOFTWARE\\Microsoft\\Shared Tools Location]\n\"MSINFO\"=\"") +
                   QString::fromStdString(m_folder.path().string()) + QStringLiteral("\"\n");
    }
    void unavailableSystemInformation() {
        QFETCH(bool, withFile);
        QFETCH(QString, registry);
        boxWithRegistry(registry.toStdString());
        // boxWithRegistry always writes the file, so this row deletes it again before the click.
        if (!withFile)
            std::filesystem::remove(registryFile());
        QTest::mouseClick(control<QPushButton>("systemInfoButton"), Qt::LeftButton);
        QCOMPARE(m_messages.shown.size(), std::size_t(1));
        QVERIFY(m_messages.shown[0] ==
                (Message{"System Information Is Unavailable At This Time", "Brisklet"}));
    }

    // The configured program exists and is executable, but once others may write the registry
    // file, the click must show only the unavailable message.
    void registryOthersCanChangeIsNotTrusted() {
        const auto program = m_folder.path() / "sysinfo";
        std::ofstream(program) << "#!/bin/sh\n";
        // Setting owner_all alone leaves the mode at 0700, executable by its owner only.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        boxWithRegistry(msInfoPath(program.string()));
        std::filesystem::permissions(registryFile(), std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::add);
        QTest::mouseClick(control<QPushButton>("systemInfoButton"), Qt::LeftButton);
        QCOMPARE(m_messages.shown.size(), std::size_t(1));
        QVERIFY(m_messages.shown[0] ==
                (Message{"System Information Is Unavailable At This Time", "Brisklet"}));
    }

    void startsTheConfiguredProgram() {
        const auto marker = m_folder.path() / "started";
        const auto program = m_folder.path() / "sysinfo";
        // The script writes its argument count into the marker, so "0" means it was started with
        // no arguments.
        std::ofstream(program) << "#!/bin/sh\necho \"$#\" > '" << marker.string() << "'\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        auto& box = boxWithRegistry(msInfoPath(program.string()));
        QTest::mouseClick(control<QPushButton>("systemInfoButton"), Qt::LeftButton);
        // The shell creates the marker before echo writes to it, so a nonempty size, polled for up
        // to 20 s, means the write is done.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::filesystem::exists(marker) && std::filesystem::file_size(marker) > 0, 20000);
        std::ifstream in(marker);
        std::string arguments;
        std::getline(in, arguments);
        QCOMPARE(arguments, std::string("0"));
        QVERIFY(m_messages.shown.empty());
        std::string path;
        // The PATH value is read back through the dialog's own registry lookup and must be the
        // script's path.
        QVERIFY(box.keyValue(registry::RegistryRoot::LocalMachine,
                             "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path));
        QCOMPARE(path, program.string());
    }
};

QTEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
