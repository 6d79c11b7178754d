// What the two album dialogs share: layout, album list, new and delete album, the context
// menu, the expiry controls and the address link.
#include "DialogTestKit.h"
#include "support/AlbumTestState.h"
#include "ui/AddImageDialog.h"
#include "ui/FocusRing.h"
#include "ui/InputBox.h"
#include "ui/SelectAlbumDialog.h"

#include <QCheckBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <deque>
#include <memory>

using namespace brisklet;
using brisklet::test::albumList;
using brisklet::test::control;
using brisklet::test::described;
using brisklet::test::listedAlbums;
using brisklet::test::selectedAlbum;

// Stands in for the user's browser: records what the program asks it to open.
class BrowserStandIn : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // Called by QDesktopServices through the handler registered under the method name "open", so
    // this slot's name must match that string and it must take a QUrl.
    void open(const QUrl& url) { opened << url; }
};

// Qt Test runs each private slot as a test, calling init before it and cleanup after it; a slot
// ending in _data supplies the rows for the test of the same name, which reads them with QFETCH.
class AlbumDialogTest : public QObject {
    Q_OBJECT

private:
    // Built fresh by init and dropped by cleanup, so no test sees another's database, messages or
    // page address.
    std::unique_ptr<test::AlbumTestState> t;
    // The responder takes answers from the front; once the deque is empty, or when an entry is
    // nullopt, the box answers as if cancelled.
    std::deque<std::optional<QString>> typed; // answers for the input box, in order
    // Appended before an answer is chosen, so every box shown is recorded, even one that is
    // cancelled.
    QStringList asked;                        // "title | prompt" of each input box

    // Any text other than "add" gives the select dialog; both share the AlbumDialog base, which
    // lets the data-driven tests run the same checks on either.
    std::unique_ptr<ui::AlbumDialog> openDialog(const QString& which) {
        if (which == QLatin1String("add"))
            return std::make_unique<ui::AddImageDialog>(t->state, t->messages);
        return std::make_unique<ui::SelectAlbumDialog>(t->state, t->messages);
    }

    // Picture albums Cats (2), Holiday (1) and Work (3); Holiday holds two entries.
    void addThreeAlbums() {
        // The IDs do not follow name order (Holiday is 1, Cats 2), so the tests can tell name
        // order from ID order. The last three values match those a new album is stored with, so
        // all three are listed as picture albums.
        t->exec("INSERT INTO FvCategory VALUES (1, 'Holiday', 'E', 0, 1, 0), "
                "(2, 'Cats', 'E', 0, 1, 0), (3, 'Work', 'E', 0, 1, 0)");
        // Both entries name Category_ID 1, which is why deleting Holiday speaks of 2 pictures and
        // deleting Cats or Work would speak of none.
        t->exec("INSERT INTO FvPages (ID, Category_ID, URL_Description, Status) VALUES "
                "(1, 1, 'http://h/1.jpg', 'E'), (2, 1, 'http://h/2.jpg', 'E')");
    }

    // The name must match exactly one item, so duplicate names would fail here. A failing QCOMPARE
    // returns only from this helper, but the test is still marked failed.
    void select(ui::AlbumDialog& dialog, const QString& name) {
        const auto found = albumList(dialog)->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        albumList(dialog)->setCurrentItem(found.front());
    }

    void rightClick(ui::AlbumDialog& dialog, const QString& name) {
        QListWidget* list = albumList(dialog);
        const auto found = list->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // visualItemRect is in viewport coordinates, so the click goes to the viewport at the
        // centre of the item's row rather than to the list widget itself.
        test::clickThroughWindow(list->viewport(), Qt::RightButton,
                                 list->visualItemRect(found.front()).center());
    }

    // The full path of the database file, which the error messages quote word for word.
    QString database() const { return QString::fromStdString(t->folder.database().string()); }

    // Reads the names back from storage rather than from the widget, so a test can check that the
    // list and the database agree after a delete or a failure.
    QStringList storedAlbums() {
        QStringList names;
        for (auto& album :
             *albumdb::AlbumStore(*t->state.database).albums(albumdb::AlbumKind::Picture))
            names << QString::fromStdString(album.name);
        return names;
    }

private slots:
    // The page address is set before any dialog is built, because the dialogs read it at
    // construction (windowLook expects it as the link text).
    void init() {
        t = std::make_unique<test::AlbumTestState>();
        t->state.pageUrl = "http://host/pic.jpg";
        typed.clear();
        asked.clear();
        // The lambda captures this, so it has to be removed before the object's state goes;
        // cleanup does that first.
        ui::InputBox::setResponder([this](const QString& title, const QString& prompt) {
            asked << title + " | " + prompt;
            std::optional<QString> answer;
            if (!typed.empty()) {
                answer = typed.front();
                typed.pop_front();
            }
            return answer;
        });
    }

    void cleanup() {
        // Removed before t is reset so that no input box can reach the typed deque or the asked
        // list of a finished test.
        ui::InputBox::setResponder(nullptr);
        t.reset();
    }

    // Each Row becomes two test rows, one per dialog, named for example "add okButton" and "select
    // okButton".
    void layout_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry"); // empty size: only the position is fixed
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("shown");
        // A null string; layout skips the caption check for it, whereas an empty string would
        // demand an empty caption.
        const QString none;
        struct Row {
            const char* name;
            QRect add;
            QRect select;
            const char* addCaption;
            const char* selectCaption;
            bool shownInAdd;
            bool shownInSelect;
        };
        // The select dialog hides the album buttons, link and expiry controls, and its list is 126
        // pixels taller (272 against 146), reaching down into the space those controls take in the
        // add dialog.
        const Row rows[] = {
            {"albumList", {16, 32, 273, 146}, {16, 32, 273, 272}, nullptr, nullptr, true, true},
            {"okButton",
             {296, 32, 89, 25},
             {296, 32, 89, 25},
             "Add Picture",
             "Select Picture",
             true,
             true},
            {"cancelButton", {296, 64, 89, 25}, {296, 64, 89, 25}, "Cancel", "Cancel", true, true},
            {"newAlbumButton",
             {296, 96, 89, 25},
             {296, 96, 89, 25},
             "New Album",
             "New Category",
             true,
             false},
            {"deleteAlbumButton",
             {296, 128, 89, 25},
             {296, 128, 89, 25},
             "DEL Album",
             "DEL Category",
             true,
             false},
            {"addressLink", {16, 208, 0, 0}, {16, 208, 0, 0}, nullptr, nullptr, true, false},
            {"expiryBox", {24, 264, 0, 0}, {24, 264, 0, 0}, nullptr, nullptr, true, false},
            {"expiryLabel", {}, {}, "Set Expiry Date", "Set Expiry Date", true, false},
            {"expiryDate", {24, 288, 137, 25}, {24, 288, 137, 25}, nullptr, nullptr, true, false},
        };
        for (const Row& row : rows) {
            QTest::addRow("add %s", row.name)
                << "add" << row.name << row.add
                << (row.addCaption ? QString::fromLatin1(row.addCaption) : none) << row.shownInAdd;
            QTest::addRow("select %s", row.name)
                << "select" << row.name << row.select
                << (row.selectCaption ? QString::fromLatin1(row.selectCaption) : none)
                << row.shownInSelect;
        }
    }

    void layout() {
        QFETCH(QString, dialog);
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(bool, shown);
        const auto window = openDialog(dialog);
        // Finds the child by object name, so renaming a widget in a dialog breaks this lookup, not
        // just the comparison.
        const auto* widget = control<QWidget>(*window, name.toLatin1().constData());
        // A null rectangle, such as the expiryLabel row's {}, skips every geometry check, and a
        // rectangle of zero size checks only the position.
        if (!geometry.isNull()) {
            QCOMPARE(widget->pos(), geometry.topLeft());
            if (!geometry.size().isEmpty())
                QCOMPARE(widget->size(), geometry.size());
        }
        if (!caption.isNull())
            QCOMPARE(widget->property("text").toString(), caption);
        // isVisibleTo judges visibility relative to the dialog, so it works without the dialog
        // ever being shown.
        QCOMPARE(widget->isVisibleTo(window.get()), shown);
    }

    void theListGrowsAndTheButtonsStayOnTheirEdges_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QSize>("size");
        for (const char* dialog : {"add", "select"}) {
            QTest::addRow("%s larger", dialog) << dialog << QSize(800, 600);
            // A 0 by 0 request is clamped to the dialog's minimum size, so here the gained size
            // comes out negative and the checks cover shrinking.
            QTest::addRow("%s smallest", dialog) << dialog << QSize(0, 0);
        }
    }

    void theListGrowsAndTheButtonsStayOnTheirEdges() {
        QFETCH(QString, dialog);
        QFETCH(QSize, size);
        const auto window = openDialog(dialog);
        window->show();
        const auto geometryOf = [&window](const char* name) {
            return control<QWidget>(*window, name)->geometry();
        };
        const QRect list = geometryOf("albumList");
        const QRect ok = geometryOf("okButton");
        const QRect expiry = geometryOf("expiryDate");
        const QSize opening = window->size();
        window->resize(size);
        // The gain is worked out from the size actually reached rather than the size asked for.
        // From 399 by 324, a resize to 800 by 600 gains 401 by 276: the list's right and bottom
        // edges move by those amounts, and the OK button moves 401 to the right.
        const QSize gained = window->size() - opening;
        QVERIFY(window->width() >= window->minimumWidth());
        QCOMPARE(geometryOf("albumList"), list.adjusted(0, 0, gained.width(), gained.height()));
        QCOMPARE(geometryOf("okButton"), ok.translated(gained.width(), 0));
        // The date box is hidden in the select dialog, so only the add dialog checks that it
        // follows the bottom edge.
        if (control<QWidget>(*window, "expiryDate")->isVisible())
            QCOMPARE(geometryOf("expiryDate"), expiry.translated(0, gained.height()));
        // Nothing shown leaves the dialog or runs into the list.
        for (const QWidget* shown : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Hidden controls and the list itself are left out; the list is what the others must
            // keep clear of.
            if (!shown->isVisible() || shown == albumList(*window))
                continue;
            QVERIFY2(window->rect().contains(shown->geometry()), qPrintable(shown->objectName()));
            // The list's current geometry is used, so the check holds after the resize.
            QVERIFY2(!shown->geometry().intersects(geometryOf("albumList")),
                     qPrintable(shown->objectName()));
        }
    }

    // Each control Tab reaches is framed, and the frame stays inside the dialog.
    void tabFramesEveryControl_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("add") << "add";
        QTest::newRow("select") << "select";
    }

    void tabFramesEveryControl() {
        QFETCH(QString, dialog);
        addThreeAlbums();
        const auto window = openDialog(dialog);
        window->show();
        // Key clicks go to QApplication::focusWidget, which stays null until the window is active,
        // so the test waits for activation first.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* ring = window->findChild<ui::FocusRing*>();
        QVERIFY(ring != nullptr);
        QSet<QWidget*> framed;
        // Twelve presses; each one must land on a control the ring frames, and the frame must stay
        // inside the dialog, whatever order the tab chain takes.
        for (int tab = 0; tab < 12; ++tab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The control the user sees: a date box, not the text field inside it.
            QWidget* focused = QApplication::focusWidget();
            // A QDateTimeEdit hands focus to its inner text field, which names the date box as its
            // focus proxy; climbing while the parent's proxy is the child gets back to the date
            // box the ring should frame.
            while (focused->parentWidget()->focusProxy() == focused)
                focused = focused->parentWidget();
            QCOMPARE(ring->framed(), focused);
            QVERIFY(window->rect().contains(ring->geometry()));
            framed << focused;
        }
        QVERIFY(framed.contains(albumList(*window)));
        QVERIFY(framed.contains(control<QWidget>(*window, "okButton")));
    }

    void aDialogOnATinyScreenKeepsItsControlsInReach() {
        const QScreen* tiny = nullptr;
        // The test needs the platform to offer a screen named "Tiny"; without one, the QVERIFY
        // below fails the test.
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen->name() == QStringLiteral("Tiny"))
                tiny = screen;
        QVERIFY(tiny != nullptr);
        // The cursor is moved onto the tiny screen before the dialog is built and moved back
        // straight after, so only this dialog opens there and later tests start on the primary
        // screen.
        QCursor::setPos(tiny->geometry().center());
        const auto window = openDialog("add");
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().center());
        // As short as it may be, and no wider than the screen.
        QCOMPARE(window->height(), window->minimumHeight());
        QVERIFY(window->width() < tiny->availableGeometry().width());
        QVERIFY(tiny->availableGeometry().contains(window->geometry().topLeft()));
    }

    void windowLook_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("caption");
        QTest::newRow("add") << "add"
                             << "addImageDialog"
                             << "Add Image to Album";
        QTest::newRow("select") << "select"
                                << "selectAlbumDialog"
                                << "Select Pictures Album";
    }

    void windowLook() {
        QFETCH(QString, dialog);
        QFETCH(QString, objectName);
        QFETCH(QString, caption);
        const auto window = openDialog(dialog);
        QCOMPARE(window->objectName(), objectName);
        QCOMPARE(window->windowTitle(), caption);
        // At 15 twips per pixel (1440 twips per inch at 96 pixels per inch), 5985 and 4860 twips
        // give 399 and 324 pixels.
        QCOMPARE(window->size(), QSize(399, 324)); // 5985 by 4860 twips

        const QFont font = albumList(*window)->font();
        QCOMPARE(font.family(), QStringLiteral("Arial"));
        QCOMPARE(font.pointSize(), 12);
        QCOMPARE(window->focusWidget(), albumList(*window));
        // Being the default button, OK is what Enter triggers while the list has focus.
        QVERIFY(control<QPushButton>(*window, "okButton")->isDefault());

        const auto* picker = control<QDateTimeEdit>(*window, "expiryDate");
        QCOMPARE(picker->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
        QVERIFY(!control<QCheckBox>(*window, "expiryBox")->isChecked());

        const auto* link = control<QLabel>(*window, "addressLink");
        QCOMPARE(link->text(), QStringLiteral("http://host/pic.jpg"));
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    }

    void longAddressIsShortenedToFitTheWindow() {
        // 500 letters make the address far wider than the 399-pixel dialog, so the link must
        // shorten it; the beginning and the final "/end.jpg" stay visible and the tooltip keeps
        // the whole address.
        t->state.pageUrl = "http://host/" + std::string(500, 'x') + "/end.jpg";
        ui::AddImageDialog dialog(t->state, t->messages);
        const auto* link = control<QLabel>(dialog, "addressLink");
        QVERIFY(link->geometry().right() < dialog.width());
        QVERIFY(link->text().startsWith(QStringLiteral("http://host/xx")));
        QVERIFY(link->text().endsWith(QStringLiteral("/end.jpg")));
        QCOMPARE(link->toolTip().toStdString(), t->state.pageUrl);
    }

    void listShowsPictureAlbumsInNameOrderFirstSelected() {
        addThreeAlbums();
        // A video album and a page album (neither marked as pictures) are left out, while the
        // nameless picture album is listed as an empty string and sorts first: "" < Cats < Holiday
        // < Work.
        t->exec("INSERT INTO FvCategory VALUES (4, 'A video album', 'E', 1, 0, 0), "
                "(5, 'A page album', 'E', 0, 0, 0), (6, NULL, 'E', 0, 1, 0)");
        ui::SelectAlbumDialog dialog(t->state, t->messages);
        QCOMPARE(listedAlbums(dialog), (QStringList{"", "Cats", "Holiday", "Work"}));
        QCOMPARE(albumList(dialog)->currentRow(), 0);
        // Each item keeps its album ID under Qt::UserRole: Holiday sits in row 2 and carries ID 1.
        QCOMPARE(albumList(dialog)->item(2)->data(Qt::UserRole).toInt(), 1);
        QVERIFY(t->messages.shown.empty());
    }

    void emptyDatabaseGivesAnEmptyList() {
        ui::AddImageDialog dialog(t->state, t->messages);
        QCOMPARE(albumList(dialog)->count(), 0);
        // With no items there is no selection, and selectedAlbum then gives a null string rather
        // than an empty one.
        QVERIFY(selectedAlbum(dialog).isNull());
    }

    void loadFailureIsReportedAndTheDialogStillOpens() {
        // Without the table the load fails; the report is titled "Brisklet" with no icon rather
        // than with the dialog's caption, and the constructor still finishes with an empty list.
        t->exec("DROP TABLE FvCategory");
        ui::AddImageDialog dialog(t->state, t->messages);
        QCOMPARE(described(t->messages.shown),
                 QStringList{"Brisklet | none | ok | The album list could not be read: the album "
                             "database " +
                             database() + " answered \"no such table: FvCategory\"."});
        QCOMPARE(albumList(dialog)->count(), 0);
    }

    void newAlbumIsAppendedSelectedAndStoredAsTyped() {
        addThreeAlbums();
        ui::AddImageDialog dialog(t->state, t->messages);
        dialog.show();
        // The blanks around the name test that the name is trimmed for display but stored exactly
        // as typed.
        typed = {QStringLiteral("  Birds  ")};
        auto* newAlbum = control<QPushButton>(dialog, "newAlbumButton");
        newAlbum->setFocus();
        newAlbum->click();
        // The focus is checked after the click because the click would otherwise leave it on the
        // New Album button.
        QCOMPARE(dialog.focusWidget(), albumList(dialog)); // Enter now adds to the new album

        QCOMPARE(asked, QStringList{"Add Image to Album | Enter the Category Name."});
        // The new album is appended to the end of the list under its trimmed name, not sorted in,
        // and it takes ID 4, the one after the highest ID, 3.
        QCOMPARE(listedAlbums(dialog), (QStringList{"Cats", "Holiday", "Work", "Birds"}));
        QCOMPARE(selectedAlbum(dialog), QStringLiteral("Birds"));
        QCOMPARE(albumList(dialog)->currentItem()->data(Qt::UserRole).toInt(), 4);
        QCOMPARE(t->row("SELECT Description, Status, Is_Video, Is_Picture, Is_Content FROM "
                        "FvCategory WHERE ID = 4",
                        5),
                 (std::vector<std::optional<std::string>>{"  Birds  ", "E", "0", "1", "0"}));
        QVERIFY(t->messages.shown.empty());

        QVERIFY(dialog.fillAlbumList().ok()); // the next refill puts it in name order
        // A refill lists the stored name with its blanks, and the leading spaces sort before every
        // letter, so "  Birds  " comes first.
        QCOMPARE(listedAlbums(dialog), (QStringList{"  Birds  ", "Cats", "Holiday", "Work"}));
    }

    void newAlbumNames_data() {
        // A cancelled box, an empty answer and blanks alone all create nothing and show no
        // message.
        QTest::addColumn<QString>("answer"); // a null string cancels the box
        QTest::addColumn<QString>("listedAs");
        QTest::addColumn<QString>("message");
        const QString nothing;
        const QString longName(10000, QLatin1Char('n'));
        QTest::newRow("cancelled") << nothing << nothing << nothing;
        QTest::newRow("empty") << "" << nothing << nothing;
        QTest::newRow("blanks only") << "     " << nothing << nothing;
        QTest::newRow("apostrophes") << "Tom's 'best'"
                                     << "Tom's 'best'" << nothing;
        QTest::newRow("markup") << "<b>bold</b> & co"
                                << "<b>bold</b> & co" << nothing;
        QTest::newRow("10,000 characters") << longName << longName << nothing;
        // Duplicates are found ignoring letter case and surrounding blanks, yet the message quotes
        // the name as typed: "The Category " + "  holiday " + " is" gives three spaces before the
        // name and two after it.
        QTest::newRow("same name") << "Holiday" << nothing
                                   << "Add Image to Album | exclamation | ok | "
                                      "The Category Holiday is already exist.";
        QTest::newRow("other letter case") << "HOLIDAY" << nothing
                                           << "Add Image to Album | exclamation | ok | "
                                              "The Category HOLIDAY is already exist.";
        QTest::newRow("blanks around") << "  holiday " << nothing
                                       << "Add Image to Album | exclamation | ok | "
                                          "The Category   holiday  is already exist.";
    }

    void newAlbumNames() {
        QFETCH(QString, answer);
        QFETCH(QString, listedAs);
        QFETCH(QString, message);
        addThreeAlbums();
        ui::AddImageDialog dialog(t->state, t->messages);
        // A null answer becomes nullopt, which the responder hands back as a cancelled box.
        typed = {answer.isNull() ? std::nullopt : std::optional<QString>(answer)};
        control<QPushButton>(dialog, "newAlbumButton")->click();

        QStringList expectedList{"Cats", "Holiday", "Work"};
        if (!listedAs.isNull())
            expectedList << listedAs;
        QCOMPARE(listedAlbums(dialog), expectedList);
        // Each listed album has exactly one row in storage, so a refused name leaves the count at
        // three.
        QCOMPARE(t->count("SELECT count(*) FROM FvCategory"), expectedList.size());
        // The stored text must equal the answer exactly, with apostrophes, markup and all 10,000
        // characters kept as typed.
        if (!listedAs.isNull())
            QCOMPARE(QString::fromStdString(
                         *t->row("SELECT Description FROM FvCategory WHERE ID = 4", 1).front()),
                     answer);
        QCOMPARE(described(t->messages.shown),
                 message.isNull() ? QStringList() : QStringList{message});
    }

    void newAlbumPastTheSixteenBitLimitCreatesNothing() {
        // With 32767 already taken as the highest ID, the next album would need 32768, which is
        // past the limit; the report must name 32767, and the list and storage keep only "Last".
        t->exec("INSERT INTO FvCategory VALUES (32767, 'Last', 'E', 0, 1, 0)");
        ui::AddImageDialog dialog(t->state, t->messages);
        typed = {QStringLiteral("One too many")};
        control<QPushButton>(dialog, "newAlbumButton")->click();

        QCOMPARE(t->messages.shown.size(), size_t{1});
        QCOMPARE(t->messages.shown.front().title, std::string("Brisklet"));
        QVERIFY(t->messages.shown.front().text.find("32767") != std::string::npos);
        QCOMPARE(listedAlbums(dialog), QStringList{"Last"});
        QCOMPARE(t->count("SELECT count(*) FROM FvCategory"), 1);
    }

    // Earlier versions deleted an album from the context menu and kept its entries.
    void newAlbumNeverTakesTheNumberOfADeletedAlbumWithEntries() {
        addThreeAlbums();
        // The album row for ID 3 is gone while an entry still names Category_ID 3. The highest
        // album ID left is 2, yet the new album must skip 3 and take 4.
        t->exec("DELETE FROM FvCategory WHERE ID = 3");
        t->exec("INSERT INTO FvPages (ID, Category_ID, URL_Description, Status) VALUES "
                "(1, 3, 'http://h/3.jpg', 'E')");
        ui::AddImageDialog dialog(t->state, t->messages);
        typed = {QStringLiteral("Fresh")};
        control<QPushButton>(dialog, "newAlbumButton")->click();
        QCOMPARE(albumList(dialog)->currentItem()->data(Qt::UserRole).toInt(), 4);
    }

    void deleteWithEntries_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("answered yes") << true;
        QTest::newRow("answered no") << false;
    }

    void deleteWithEntries() {
        QFETCH(bool, yes);
        addThreeAlbums();
        ui::AddImageDialog dialog(t->state, t->messages);
        select(dialog, "Holiday");
        // The single queued answer is what the yes/no question about deleting receives.
        t->messages.answers = {yes ? MessageAnswer::Yes : MessageAnswer::No};
        control<QPushButton>(dialog, "deleteAlbumButton")->click();

        // Only the question is shown; a yes brings no confirmation and a no brings no further
        // message.
        QCOMPARE(described(t->messages.shown),
                 QStringList{"Add Image to Album | information | yes/no | "
                             "Are you sure to delete Category?\nIts 2 pictures are removed with "
                             "it."});
        if (!yes) {
            QCOMPARE(listedAlbums(dialog), (QStringList{"Cats", "Holiday", "Work"}));
            QCOMPARE(selectedAlbum(dialog), QStringLiteral("Holiday"));
            QCOMPARE(t->count("SELECT count(*) FROM FvPages WHERE Category_ID = 1"), 2);
            return;
        }
        QCOMPARE(listedAlbums(dialog), (QStringList{"Cats", "Work"}));
        QCOMPARE(storedAlbums(), (QStringList{"Cats", "Work"}));
        QCOMPARE(t->count("SELECT count(*) FROM FvPages WHERE Category_ID = 1"), 0);
        // After a delete through the button nothing is selected, unlike the context-menu path,
        // which moves the selection to Cats.
        QVERIFY(selectedAlbum(dialog).isNull());

        // Nothing is selected now: a second press asks for a selection and asks nothing else.
        t->messages.shown.clear();
        control<QPushButton>(dialog, "deleteAlbumButton")->click();
        QCOMPARE(described(t->messages.shown),
                 QStringList{"Add Image to Album | information | ok | "
                             "Please first select category."});
        QCOMPARE(storedAlbums(), (QStringList{"Cats", "Work"}));
    }

    void deleteQuestionNamesThePicturesThatGo_data() {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << 0 << "It holds no pictures.";
        QTest::newRow("one") << 1 << "Its 1 picture is removed with it.";
        QTest::newRow("989") << 989 << "Its 989 pictures are removed with it.";
    }

    // Expired entries and entries of another status go with the album too.
    void deleteQuestionNamesThePicturesThatGo() {
        QFETCH(int, pictures);
        QFETCH(QString, line);
        t->exec("INSERT INTO FvCategory VALUES (1, 'Holiday', 'E', 0, 1, 0), "
                "(2, 'Other', 'E', 0, 1, 0)");
        // The recursive query makes entries 1 to n in Holiday, every third with status D and every
        // second with a past expiry date; with 989 that gives 329 D entries and 494 dated ones,
        // and all count. The WHERE clause stops n = 0 from inserting the query's first row.
        t->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(pictures) +
                ") INSERT INTO FvPages (ID, Category_ID, URL_Description, Status, Expiry_Date) "
                "SELECT i, 1, 'http://h/' || i || '.jpg', iif(i % 3 = 0, 'D', 'E'), "
                "iif(i % 2 = 0, '2001-01-01 00:00:00', NULL) FROM n WHERE " +
                std::to_string(pictures) + " > 0");
        // An entry in another album must not be counted; it keeps "none" at "It holds no
        // pictures.".
        t->exec("INSERT INTO FvPages (ID, Category_ID, URL_Description, Status) VALUES "
                "(1, 2, 'http://h/other.jpg', 'E')");
        ui::AddImageDialog dialog(t->state, t->messages);
        select(dialog, "Holiday");
        control<QPushButton>(dialog, "deleteAlbumButton")->click();
        QCOMPARE(described(t->messages.shown),
                 QStringList{"Add Image to Album | information | yes/no | Are you sure to delete "
                             "Category?\n" +
                             line});
    }

    void contextMenu_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("yes");
        // The caption is the dialog's title, which heads the question shown by either dialog.
        QTest::newRow("add, answered yes") << "add"
                                           << "Add Image to Album" << true;
        QTest::newRow("select, answered yes") << "select"
                                              << "Select Pictures Album" << true;
        QTest::newRow("add, answered no") << "add"
                                          << "Add Image to Album" << false;
    }

    // The menu's "Delete" asks as the button does and takes the album's pictures with it.
    void contextMenu() {
        QFETCH(QString, dialog);
        QFETCH(QString, caption);
        QFETCH(bool, yes);
        addThreeAlbums();
        const auto window = openDialog(dialog);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        select(*window, "Holiday");

        // Holiday is selected and Work is right-clicked, so the menu's delete acts on the selected
        // album: the question counts Holiday's 2 pictures and Holiday is the album removed.
        rightClick(*window, "Work");
        // The menu is found as a child of the dialog by its object name, "albumMenu".
        auto* menu = control<QMenu>(*window, "albumMenu");
        QVERIFY(menu->isVisible());
        QCOMPARE(selectedAlbum(*window), QStringLiteral("Holiday")); // the click selects nothing
        QCOMPARE(menu->actions().size(), 1);
        QAction* remove = menu->actions().front();
        QCOMPARE(remove->objectName(), QStringLiteral("deleteAlbumAction"));
        QCOMPARE(remove->text(), QStringLiteral("Delete"));

        t->messages.answers = {yes ? MessageAnswer::Yes : MessageAnswer::No};
        remove->trigger();
        QCOMPARE(described(t->messages.shown),
                 QStringList{caption + " | information | yes/no | Are you sure to delete "
                                       "Category?\nIts 2 pictures are removed with it."});
        if (!yes) {
            QCOMPARE(listedAlbums(*window), (QStringList{"Cats", "Holiday", "Work"}));
            QCOMPARE(selectedAlbum(*window), QStringLiteral("Holiday"));
            QCOMPARE(t->count("SELECT count(*) FROM FvPages WHERE Category_ID = 1"), 2);
            return;
        }
        QCOMPARE(listedAlbums(*window), (QStringList{"Cats", "Work"}));
        // After a delete from the menu the selection moves to the first remaining album, Cats.
        QCOMPARE(selectedAlbum(*window), QStringLiteral("Cats"));
        QCOMPARE(storedAlbums(), (QStringList{"Cats", "Work"}));
        // Only Holiday had entries, so after it goes no entry is left at all.
        QCOMPARE(t->count("SELECT count(*) FROM FvPages"), 0);
    }

    void contextMenuDeleteWithNothingSelectedAsksForASelection() {
        addThreeAlbums();
        ui::SelectAlbumDialog dialog(t->state, t->messages);
        // The menu is triggered without being shown; with the selection cleared the delete must
        // ask for a selection and remove nothing.
        albumList(dialog)->clearSelection();
        control<QMenu>(dialog, "albumMenu")->actions().front()->trigger();
        QCOMPARE(described(t->messages.shown),
                 QStringList{"Select Pictures Album | information | ok | "
                             "Please first select category."});
        QCOMPARE(storedAlbums(), (QStringList{"Cats", "Holiday", "Work"}));
    }

    void contextMenuDeleteOnAnEmptyListDoesNothing() {
        ui::SelectAlbumDialog dialog(t->state, t->messages);
        // With an empty list the menu's delete shows no message at all, not even the request for a
        // selection.
        control<QMenu>(dialog, "albumMenu")->actions().front()->trigger();
        QVERIFY(t->messages.shown.empty());
    }

    void expiryBox_data() {
        QTest::addColumn<QString>("clicked");
        QTest::newRow("the box") << "expiryBox";
        QTest::newRow("its words") << "expiryLabel";
    }

    void expiryBox() {
        QFETCH(QString, clicked);
        ui::AddImageDialog dialog(t->state, t->messages);
        dialog.show();
        auto* box = control<QCheckBox>(dialog, "expiryBox");
        auto* picker = control<QDateTimeEdit>(dialog, "expiryDate");
        // Clicking either the box or its label must toggle the box, so the label passes its clicks
        // on to it.
        auto* target = control<QWidget>(dialog, clicked.toLatin1().constData());
        QVERIFY(!picker->isEnabled()); // the date counts only once the box is ticked

        for (const bool ticked : {true, false}) {
            // The date is set to a far-off day before each click so the test can see that the
            // click replaces it.
            picker->setDate(QDate(2031, 3, 4)); // a day the user picked
            const QDateTime before = QDateTime::currentDateTime().addDays(7);
            // The bounds are taken around the click, so the picker's new value must fall between
            // them: seven days from the moment of the click.
            QTest::mouseClick(target, Qt::LeftButton);
            const QDateTime after = QDateTime::currentDateTime().addDays(7);
            QCOMPARE(box->isChecked(), ticked);
            QCOMPARE(picker->isEnabled(), ticked);
            // The picker keeps whole seconds, so the lower bound drops the milliseconds; otherwise
            // a value taken in the same second as "before" could fall below it.
            QVERIFY2(picker->dateTime() >= before.addMSecs(-before.time().msec()) &&
                         picker->dateTime() <= after,
                     qPrintable(picker->dateTime().toString(Qt::ISODate)));
        }
    }

    void addressLinkOpensOnlyWebAddresses_data() {
        // Only http and https addresses with a host may open, whatever the case of the scheme;
        // other schemes, a missing host, and addresses holding a direction override or a line
        // separator must not.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("http") << "http://host/pic.jpg" << true;
        QTest::newRow("https") << "https://host/a b/pic.jpg?x=1&y=2" << true;
        QTest::newRow("upper-case scheme") << "HTTP://host/pic.jpg" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("ftp") << "ftp://host/pic.jpg" << false;
        QTest::newRow("mail") << "mailto:someone@host" << false;
        QTest::newRow("no host") << "http:///pic.jpg" << false;
        QTest::newRow("direction override")
            << QString::fromUtf8("http://host/\xE2\x80\xAEgpj.exe") << false;
        QTest::newRow("line separator") << QString::fromUtf8("http://host/a\xE2\x80\xA8"
                                                             "b.jpg")
                                        << false;
    }

    void addressLinkOpensOnlyWebAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        BrowserStandIn browser;
        // Handlers are installed for the refused schemes too, so a refused address that still
        // reached QDesktopServices would be recorded and fail the count.
        const char* schemes[] = {"http", "https", "file", "javascript", "ftp", "mailto"};
        for (const char* scheme : schemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "open");
        t->state.pageUrl = address.toStdString();
        ui::AddImageDialog dialog(t->state, t->messages);
        QTest::mouseClick(control<QLabel>(dialog, "addressLink"), Qt::LeftButton);
        // The handlers are removed before any comparison, so a failing check cannot leave them
        // installed for later tests.
        for (const char* scheme : schemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

        QCOMPARE(browser.opened.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(browser.opened.front(), QUrl(address));
    }

    void readOnlyDatabase_data() {
        QTest::addColumn<QString>("command");
        // Creating reports under "Brisklet" with no icon, and deleting reports under the dialog's
        // caption as information.
        QTest::addColumn<QString>("report"); // %1 stands for the database file
        QTest::newRow("new album") << "new album"
                                   << "Brisklet | none | ok | The album was not created: the "
                                      "album database %1 is read-only.";
        QTest::newRow("delete with entries")
            << "delete with entries"
            << "Add Image to Album | information | ok | The album was not deleted: the album "
               "database %1 is read-only.";
        QTest::newRow("context-menu delete")
            << "context-menu delete"
            << "Add Image to Album | information | ok | The album was not deleted: the album "
               "database %1 is read-only.";
    }

    void readOnlyDatabase() {
        QFETCH(QString, command);
        QFETCH(QString, report);
        addThreeAlbums();
        // The database is made read-only before the dialog is built, so loading the list still
        // works and only the change fails.
        t->makeReadOnly();
        ui::AddImageDialog dialog(t->state, t->messages);
        select(dialog, "Holiday");
        // The yes goes to the delete question; a new album never asks it, so there it goes unused.
        t->messages.answers = {MessageAnswer::Yes};
        if (command == QLatin1String("new album")) {
            typed = {QStringLiteral("Birds")};
            control<QPushButton>(dialog, "newAlbumButton")->click();
        } else if (command == QLatin1String("delete with entries")) {
            control<QPushButton>(dialog, "deleteAlbumButton")->click();
        } else {
            control<QMenu>(dialog, "albumMenu")->actions().front()->trigger();
        }

        QVERIFY(!t->messages.shown.empty());
        // Only the last message is compared, since the deletes show their yes/no question before
        // the report.
        QCOMPARE(described({t->messages.shown.back()}), QStringList{report.arg(database())});
        // After the failure the list, the selection, the stored albums and both entries must all
        // be as they were before.
        QCOMPARE(listedAlbums(dialog), (QStringList{"Cats", "Holiday", "Work"}));
        QCOMPARE(selectedAlbum(dialog), QStringLiteral("Holiday"));
        QCOMPARE(storedAlbums(), (QStringList{"Cats", "Holiday", "Work"}));
        QCOMPARE(t->count("SELECT count(*) FROM FvPages"), 2);
    }
};

// QTEST_MAIN creates the application and runs the test slots; the moc include below is needed
// because both classes declared in this file use Q_OBJECT.
QTEST_MAIN(AlbumDialogTest)
#include "AlbumDialogTest.moc"
