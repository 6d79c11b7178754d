// "Select Pictures Album": the album the dialog answers its caller with.
#include "ui/SelectAlbumDialog.h"

#include "DialogTestKit.h"
#include "support/AlbumTestState.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace brisklet;
using brisklet::test::albumList;
using brisklet::test::control;
using brisklet::test::described;
using brisklet::test::selectedAlbum;

// Runs the album chooser over a fresh test database and checks three things after each gesture:
// what exec() returns, what chosenAlbum() answers and which messages were shown.
class SelectAlbumDialogTest : public QObject {
    Q_OBJECT

private:
    // Built anew in init() and dropped in cleanup(), so each test has its own database and message
    // recorder.
    std::unique_ptr<test::AlbumTestState> t;

    // Runs the dialog as its caller does; `user` acts once the dialog is up.
    int run(ui::SelectAlbumDialog& dialog, std::function<void()> user) {
        // The zero-delay timer fires only once exec() has started its event loop. That way `user`
        // acts on a dialog that is shown and running, not on one that has not opened yet.
        QTimer::singleShot(0, &dialog, std::move(user));
        return dialog.exec();
    }

    void select(ui::SelectAlbumDialog& dialog, const QString& name) {
        // Exactly one match is required, so a missing or duplicated name fails here rather than
        // selecting the wrong row.
        const auto found = albumList(dialog)->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        albumList(dialog)->setCurrentItem(found.front());
    }

private slots:
    void init() { t = std::make_unique<test::AlbumTestState>(); }

    void cleanup() { t.reset(); }

    void results_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("answered"); // false: the caller keeps the album it had
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        // Accepting gestures return 1 with album 1. Cancel and Esc return 0 but still answer, with
        // id 0 and an empty name. Only the close box leaves chosenAlbum empty, so the caller keeps
        // its album.
        QTest::newRow("Select Picture") << "Select Picture" << 1 << true << 1 << "  Holiday ";
        QTest::newRow("Enter") << "Enter" << 1 << true << 1 << "  Holiday ";
        QTest::newRow("double click") << "double click" << 1 << true << 1 << "  Holiday ";
        QTest::newRow("Cancel") << "Cancel" << 0 << true << 0 << "";
        QTest::newRow("Esc") << "Esc" << 0 << true << 0 << "";
        QTest::newRow("close box") << "close box" << 0 << false << 0 << "";
    }

    void results() {
        QFETCH(QString, gesture);
        QFETCH(int, code);
        QFETCH(bool, answered);
        QFETCH(int, id);
        QFETCH(QString, name);
        // A name stored with blanks around it comes back with them, as the list shows it.
        t->exec("INSERT INTO FvCategory VALUES (1, '  Holiday ', 'E', 0, 1, 0), "
                "(2, 'Zoo', 'E', 0, 1, 0)");
        ui::SelectAlbumDialog dialog(t->state, t->messages);
        const int returned = run(dialog, [&] {
            QListWidget* list = albumList(dialog);
            // The first row, "  Holiday " (it sorts before Zoo), is selected when the dialog
            // opens, so every gesture acts on it.
            QCOMPARE(selectedAlbum(dialog), QStringLiteral("  Holiday "));
            // Enter is sent with the keypad modifier, as the keypad key arrives. The double click
            // goes through the window at row 0's centre, so the list receives a real press pair.
            if (gesture == QLatin1String("Select Picture"))
                control<QPushButton>(dialog, "okButton")->click();
            else if (gesture == QLatin1String("Enter"))
                QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
            else if (gesture == QLatin1String("double click"))
                test::clickThroughWindow(list->viewport(), Qt::LeftButton,
                                         list->visualItemRect(list->item(0)).center(), true);
            else if (gesture == QLatin1String("Cancel"))
                control<QPushButton>(dialog, "cancelButton")->click();
            else if (gesture == QLatin1String("Esc"))
                QTest::keyClick(list, Qt::Key_Escape);
            else
                dialog.close();
        });
        QCOMPARE(returned, code);
        const auto chosen = dialog.chosenAlbum();
        QCOMPARE(chosen.has_value(), answered);
        if (answered) {
            QCOMPARE(int{chosen->id}, id);
            QCOMPARE(QString::fromStdString(chosen->name), name);
        }
        // None of these gestures may raise a message.
        QVERIFY(t->messages.shown.empty());
    }

    void emptyDatabaseAsksForAnAlbumAndCancelReturnsNothing() {
        ui::SelectAlbumDialog dialog(t->state, t->messages);
        const int returned = run(dialog, [&] {
            // With no album stored, OK only raises an information message and the dialog stays
            // open.
            control<QPushButton>(dialog, "okButton")->click();
            QVERIFY(dialog.isVisible()); // still open after the message
            control<QPushButton>(dialog, "cancelButton")->click();
        });
        // Cancel after that message still rejects in the ordinary way.
        QCOMPARE(returned, int{QDialog::Rejected});
        QCOMPARE(described(t->messages.shown),
                 QStringList{"Select Pictures Album | information | ok | "
                             "Please first select picture album."});
        const auto chosen = dialog.chosenAlbum();
        QVERIFY(chosen.has_value()); // Cancel answers "no album"
        QCOMPARE(int{chosen->id}, 0);
        QCOMPARE(chosen->name, std::string());
    }

    void afterAContextMenuDeleteTheFirstRemainingAlbumIsReturned() {
        t->exec("INSERT INTO FvCategory VALUES (1, 'Cats', 'E', 0, 1, 0), "
                "(2, 'Holiday', 'E', 0, 1, 0), (3, 'Work', 'E', 0, 1, 0)");
        ui::SelectAlbumDialog dialog(t->state, t->messages);
        // One Yes is queued for the confirmation that Delete asks for.
        t->messages.answers = {MessageAnswer::Yes}; // the menu's "Delete" asks first
        run(dialog, [&] {
            select(dialog, "Holiday");
            // The menu's first action is its Delete. It acts on the current entry, Holiday,
            // without any right click being needed.
            control<QMenu>(dialog, "albumMenu")->actions().front()->trigger();
            // Return accepts with the current entry, which after the deletion is the first
            // remaining album, Cats with id 1.
            QTest::keyClick(albumList(dialog), Qt::Key_Return);
        });
        const auto chosen = dialog.chosenAlbum();
        QVERIFY(chosen.has_value());
        QCOMPARE(int{chosen->id}, 1);
        QCOMPARE(chosen->name, std::string("Cats"));
    }
};

QTEST_MAIN(SelectAlbumDialogTest)
#include "SelectAlbumDialogTest.moc"
