#include "ui/downloads/PickFolder.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace brisklet;

class PickFolderTest : public QObject {
    Q_OBJECT

private:
    QStringList m_titles;
    // The folder browser records where it was in the user's settings: here, the test's own.
    QTemporaryDir m_settings;

    // Answers the folder browser once it is up, as the user would.
    void whenShown(std::function<void(QFileDialog&)> answer) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, timer, answer] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            timer->deleteLater();
            timer->stop();
            m_titles << dialog->windowTitle();
            answer(*dialog);
        });
        timer->start(10);
    }

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settings.path())); }
    void init() { m_titles.clear(); }

    // The second call shows the browser again, and its Cancel answers nothing.
    void theTestSeamAnswersOnceThenTheBrowserShows() {
        setNextPickedFolder(QStringLiteral("/srv/pictures"));
        QCOMPARE(pickFolder(nullptr, "Select Folder"), QStringLiteral("/srv/pictures"));

        whenShown([](QFileDialog& dialog) { dialog.reject(); });
        QCOMPARE(pickFolder(nullptr, "Select Folder"), QString());
        QCOMPARE(m_titles, QStringList{"Select Folder"});
    }

    void answersTheChosenFolder() {
        QTemporaryDir folder;
        whenShown([&](QFileDialog& dialog) {
            dialog.setDirectory(folder.path());
            QMetaObject::invokeMethod(&dialog, "accept");
        });

        QCOMPARE(pickFolder(nullptr, "Select Folder"), folder.path());
    }
};

QTEST_MAIN(PickFolderTest)
#include "PickFolderTest.moc"
