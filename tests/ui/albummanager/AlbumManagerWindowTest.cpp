// The album manager end to end over a real album database: every command, drag and drop, the
// filter, long albums, failures of the database and two windows on one file.
#include "ui/albummanager/AlbumManagerWindow.h"

#include "albumdb/AlbumStore.h"
#include "albumdb/SlideShowOrder.h"
#include "support/AlbumTestState.h"
#include "support/Controls.h"
#include "support/PictureServer.h"
#include "ui/InputBox.h"
#include "ui/albummanager/AlbumList.h"
#include "ui/albummanager/AlbumPictureModel.h"
#include "ui/albummanager/ExpiryDateDialog.h"
#include "ui/downloads/PickFolder.h"
#include "ui/picturegrid/PictureGrid.h"
#include "ui/picturegrid/PictureRoles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>

using namespace brisklet;
using namespace std::chrono_literals;
using albumdb::PictureList;
using std::chrono::local_days;
using Addresses = std::vector<std::string>;

// Lets Transfer values sit in a QTest data column.
Q_DECLARE_METATYPE(albumdb::Transfer)

namespace {

// What the manager asked of the desktop and of the main window, and the answers it gets.
struct RecordedHooks {
    // Each slide-show play request with its addresses, in call order.
    std::vector<Addresses> played;
    QList<QUrl> opened;
    QStringList choiceTitles;
    std::vector<std::vector<ui::ListChoice>> offered;
    std::optional<QString> chosenList; // the name to choose; nothing is Cancel
    std::optional<QDateTime> expiry;   // the date to answer; nothing is Cancel

    // The hooks capture this by pointer, so the window built from them must not outlive this
    // object. The test keeps it as a member and assigns it in place in init().
    ui::AlbumManagerHooks hooks() {
        ui::AlbumManagerHooks made;
        made.playSlideShow = [this](const Addresses& addresses) { played.push_back(addresses); };
        made.openInBrowser = [this](const QUrl& address) {
            opened << address;
            // Always reports success, so the window never takes its failed-open path.
            return true;
        };
        made.chooseList =
            [this](QWidget*, const QString& title,
                   const std::vector<ui::ListChoice>& choices) -> std::optional<PictureList> {
            choiceTitles << title;
            offered.push_back(choices);
            // Returns the list of the first offered choice with the wanted name. With no name set,
            // or no match, the chooser acts as if cancelled.
            for (const auto& choice : choices)
                if (chosenList && choice.name == *chosenList)
                    return choice.list;
            return std::nullopt;
        };
        made.askExpiry = [this](QWidget*) { return expiry; };
        return made;
    }
};

} // namespace

// Drives AlbumManagerWindow through its actions, key presses and synthesized drag events, then
// reads the album database directly with SQL to check what was stored.
class AlbumManagerWindowTest : public QObject {
    Q_OBJECT

private:
    // A fresh database and recording message service for each test. It is reset last in cleanup(),
    // after the window that refers to it.
    std::unique_ptr<test::AlbumTestState> t;
    RecordedHooks recorded;
    // Owned here so cleanup() can destroy it before the state it uses.
    std::unique_ptr<ui::AlbumManagerWindow> window;

    // Creates a picture album through the store. A failure ends the run with qFatal, since every
    // later check depends on the album.
    std::int16_t album(const std::string& name) {
        auto created =
            albumdb::AlbumStore(*t->state.database).createAlbum(name, albumdb::AlbumKind::Picture);
        if (!created)
            qFatal("no album");
        return created->id;
    }

    void entry(std::int16_t albumId, const std::string& url,
               std::optional<std::chrono::local_seconds> expiry = std::nullopt) {
        // An entry without an expiry gets none. The expiry is a local time, not tied to any time
        // zone.
        albumdb::AlbumEntry saved{"", url, "", albumId, expiry};
        if (!albumdb::AlbumStore(*t->state.database).saveEntry(saved))
            qFatal("no entry");
    }

    void listed(const std::string& url) {
        // Adds the address to the slide-show list, which slideShow() reads back from ImageList.
        if (!albumdb::AlbumStore(*t->state.database).collectImage(url))
            qFatal("not listed");
    }

    // Holiday: a, b (expired), c; Work: w; the slide-show list: x, y, z.
    void holidayAndWork() {
        // In a fresh database Holiday is album 1 and Work album 2. Later tests rely on that when
        // they write Category_ID 1 or 2 directly.
        const auto holiday = album("Holiday");
        entry(holiday, "http://h/a.jpg");
        // b expired long ago and c expires far ahead, so only b counts as expired whatever today's
        // date is.
        entry(holiday, "http://h/b.jpg", local_days(2001y / 1 / 1));
        entry(holiday, "http://h/c.jpg", local_days(2999y / 1 / 1));
        entry(album("Work"), "http://h/w.jpg");
        for (const char* url : {"http://h/x.jpg", "http://h/y.jpg", "http://h/z.jpg"})
            listed(url);
    }

    // Replaces any window already open. Waiting for exposure gives geometry calls such as
    // visualItemRect real positions.
    void open() {
        window = std::make_unique<ui::AlbumManagerWindow>(t->state, t->messages, recorded.hooks());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    ui::AlbumList* albums() { return test::control<ui::AlbumList>(*window, "albumList"); }
    picturegrid::PictureGrid* grid() {
        return test::control<picturegrid::PictureGrid>(*window, "pictureGrid");
    }
    // Null if the grid's model is not an AlbumPictureModel.
    ui::AlbumPictureModel* model() { return qobject_cast<ui::AlbumPictureModel*>(grid()->model()); }
    QAction* action(const char* name) { return test::control<QAction>(*window, name); }
    QString count() { return test::control<QLabel>(*window, "pictureCount")->text(); }

    // Making the entry current is what loads its pictures into the grid.
    void choose(const QString& name) {
        const auto found = albums()->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        albums()->setCurrentItem(found.front());
    }

    QStringList albumNames() {
        QStringList names;
        for (int row = 0; row < albums()->count(); ++row)
            names << albums()->item(row)->text();
        return names;
    }

    // Collects the address of each row the model has loaded so far, in row order. For a long album
    // that is only the pages fetched so far.
    Addresses shown() {
        Addresses addresses;
        for (int row = 0; row < model()->rowCount(); ++row)
            addresses.push_back(
                model()->index(row, 0).data(picturegrid::AddressRole).toString().toStdString());
        return addresses;
    }

    // Rows are matched by their stored URL, so a duplicated address selects every row that holds
    // it. The old selection is replaced, and an empty list clears it.
    void select(const Addresses& addresses) {
        QItemSelection rows;
        for (int row = 0; row < model()->rowCount(); ++row)
            if (std::find(addresses.begin(), addresses.end(), model()->listedAt(row).key.url) !=
                addresses.end())
                rows.select(model()->index(row, 0), model()->index(row, 0));
        grid()->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    }

    // Collects the first column of every row as text. A failed prepare or step stops the run,
    // naming the statement.
    Addresses column(const std::string& sql) {
        Addresses values;
        auto query = t->state.database->prepare(sql);
        if (!query || !query->forEachRow([&] { values.push_back(query->text(0)); }))
            qFatal("%s", sql.c_str());
        return values;
    }

    // The album name is pasted into the SQL, so it must not contain a quote. Ordering by
    // FvPages.ID gives entry order.
    Addresses urlsOf(const std::string& albumName) {
        return column("SELECT URL_Description FROM FvPages JOIN FvCategory ON Category_ID = "
                      "FvCategory.ID WHERE FvCategory.Description = '" +
                      albumName + "' ORDER BY FvPages.ID");
    }

    Addresses slideShow() { return column("SELECT Image_url FROM ImageList ORDER BY ID"); }

    // Everything the database holds, to show a failure changed nothing.
    Addresses everything() {
        // Each table's rows are joined into '|'-separated strings, with expiry written as empty
        // when null. Comparing one list before and after then shows that nothing in any of the
        // three tables changed.
        Addresses all = column("SELECT Category_ID || '|' || ID || '|' || URL_Description || "
                               "'|' || ifnull(Expiry_Date, '') FROM FvPages ORDER BY 1");
        for (const auto& row : column("SELECT ID || '|' || Image_url FROM ImageList ORDER BY ID"))
            all.push_back(row);
        for (const auto& row :
             column("SELECT ID || '|' || Description FROM FvCategory ORDER BY ID"))
            all.push_back(row);
        return all;
    }

    QString lastMessage() {
        // A null string when nothing has been shown, which matches no expected text.
        return t->messages.shown.empty() ? QString()
                                         : QString::fromStdString(t->messages.shown.back().text);
    }

    // Drops the grid's selection onto an entry of the album list, as the mouse would.
    void dropSelectionOnto(const QString& name, Qt::KeyboardModifiers modifiers) {
        // The same MIME data the grid would put on a drag; it is freed once the drop is done.
        std::unique_ptr<QMimeData> data(
            model()->mimeData(grid()->selectionModel()->selectedIndexes()));
        const auto found = albums()->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        dropOn(albums()->viewport(), albums()->visualItemRect(found.front()).center(), *data,
               modifiers);
    }

    static void dropOn(QWidget* target, QPoint at, const QMimeData& data,
                       Qt::KeyboardModifiers modifiers) {
        // Both actions are offered, and the drop action set below picks one: Ctrl means copy.
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, actions, &data, Qt::LeftButton, modifiers);
        // What the desktop proposes during a drag from the grid, whose own choice is a move.
        drop.setDropAction(modifiers.testFlag(Qt::ControlModifier) ? Qt::CopyAction
                                                                   : Qt::MoveAction);
        QApplication::sendEvent(target, &drop);
        QTest::qWait(0); // what the drop starts comes once the drag has ended
        // Delivers whatever was posted during the zero wait.
        QCoreApplication::processEvents();
    }

private slots:
    void init() {
        t = std::make_unique<test::AlbumTestState>();
        // Assigned in place rather than built elsewhere, so the pointer the hooks capture keeps
        // naming this member.
        recorded = RecordedHooks{};
    }

    void cleanup() {
        // The window goes first because it refers to the state. The input box responder is cleared
        // so a lambda capturing a previous test's locals is never called again.
        window.reset();
        ui::InputBox::setResponder({});
        t.reset();
    }

    void listsTheSlideShowListFirstThenTheAlbumsByName() {
        album("Zebra");
        album("été");
        album("Apple");
        listed("http://h/x.jpg");
        open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Manage Albums"));
        // The slide-show list comes first and the albums follow; été lands after Zebra.
        QCOMPARE(albumNames(), (QStringList{"Slide-show list", "Apple", "Zebra", "été"}));
        QCOMPARE(albums()->currentRow(), 0);
        QCOMPARE(shown(), Addresses{"http://h/x.jpg"});
        // Rename and expiry commands are off while the slide-show list is current.
        QVERIFY(!action("renameAlbumAction")->isEnabled());
        QVERIFY(!action("setExpiryAction")->isEnabled());
    }

    void showsAnAlbumInEntryOrderWithItsExpiredPicturesGreyed() {
        holidayAndWork();
        open();
        choose("Holiday");
        QCOMPARE(shown(), (Addresses{"http://h/a.jpg", "http://h/b.jpg", "http://h/c.jpg"}));
        const auto row = [this](int r, int column) {
            return model()->index(r, column).data().toString();
        };
        // Column 0 carries the dimmed flag and the tooltip, column 1 the added date and column 2
        // the expiry text. Row 1, b, is dimmed because 2001 has passed.
        QVERIFY(!model()->index(0, 0).data(picturegrid::DimmedRole).toBool());
        QVERIFY(model()->index(1, 0).data(picturegrid::DimmedRole).toBool());
        QCOMPARE(row(1, 2), QStringLiteral("expired on 2001-01-01"));
        QCOMPARE(row(2, 2), QStringLiteral("Expires 2999-01-01"));
        QVERIFY(row(0, 1).startsWith(QStringLiteral("Added ")));
        QCOMPARE(model()->index(0, 0).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("http://h/a.jpg"));
        // The count may be filled in after the rows, so this retries.
        QTRY_COMPARE(count(), QStringLiteral("3 pictures"));
        QVERIFY(action("renameAlbumAction")->isEnabled());
    }

    // Texts another program left in the date columns name no date: none is shown, and an entry
    // the engine counts as expired by its text is still greyed.
    void storedTextsThatNameNoDateShowNoDate() {
        const auto holiday = album("Holiday");
        // Written straight into FvPages to hold texts the store itself would not write:
        // 'yesterday' as the created date and '1999' as the expiry.
        t->exec("INSERT INTO FvPages (ID, URL_Description, Category_ID, Status, Created_Date, "
                "Expiry_Date) VALUES (1, 'http://h/a.jpg', " +
                std::to_string(holiday) + ", 'E', 'yesterday', '1999')");
        open();
        choose("Holiday");
        QCOMPARE(shown(), Addresses{"http://h/a.jpg"});
        QCOMPARE(model()->index(0, 1).data().toString(), QString());
        QCOMPARE(model()->index(0, 2).data().toString(), QString());
        // No date is shown, yet the row is still dimmed by its expiry text.
        QVERIFY(model()->index(0, 0).data(picturegrid::DimmedRole).toBool());
    }

    void removeAsksOnceNamingTheCount_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void removeAsksOnceNamingTheCount() {
        QFETCH(bool, yes);
        holidayAndWork();
        open();
        choose("Holiday");
        select({"http://h/a.jpg", "http://h/c.jpg"});
        // Exactly one answer is queued. The single message checked below shows the window asks
        // once for both pictures.
        t->messages.answers = {yes ? MessageAnswer::Yes : MessageAnswer::No};
        action("removeAction")->trigger();
        QCOMPARE(t->messages.shown.size(), 1u);
        QCOMPARE(t->messages.shown[0],
                 (Message{"Remove 2 pictures from \"Holiday\"?", "Manage Albums",
                          MessageIcon::Information, MessageButtons::YesNo}));
        // On No every picture stays. On Yes only the unselected b is left, both in the database
        // and in the grid.
        const Addresses left =
            yes ? Addresses{"http://h/b.jpg"}
                : Addresses{"http://h/a.jpg", "http://h/b.jpg", "http://h/c.jpg"};
        QCOMPARE(urlsOf("Holiday"), left);
        QCOMPARE(shown(), left);
    }

    void removeFromTheSlideShowList() {
        holidayAndWork();
        open();
        // No album is chosen, so the slide-show list, which is current on opening, is the one
        // changed.
        select({"http://h/y.jpg"});
        t->messages.answers = {MessageAnswer::Yes};
        action("removeAction")->trigger();
        QCOMPARE(lastMessage(), QStringLiteral("Remove 1 picture from the slide-show list?"));
        QCOMPARE(slideShow(), (Addresses{"http://h/x.jpg", "http://h/z.jpg"}));
        QCOMPARE(shown(), slideShow());
    }

    void moveAndCopyGoToTheListChosen_data() {
        QTest::addColumn<albumdb::Transfer>("how");
        QTest::addColumn<QString>("actionName");
        QTest::newRow("move") << albumdb::Transfer::Move << "moveAction";
        QTest::newRow("copy") << albumdb::Transfer::Copy << "copyAction";
    }

    void moveAndCopyGoToTheListChosen() {
        QFETCH(albumdb::Transfer, how);
        QFETCH(QString, actionName);
        holidayAndWork();
        open();
        choose("Holiday");
        select({"http://h/a.jpg", "http://h/c.jpg"});
        recorded.chosenList = QStringLiteral("Work");
        // The action name comes from the data row, turned into the const char* that action()
        // takes.
        action(actionName.toLatin1().constData())->trigger();

        QCOMPARE(recorded.choiceTitles,
                 QStringList{how == albumdb::Transfer::Move ? "Move to Album" : "Copy to Album"});
        QStringList offered;
        for (const auto& choice : recorded.offered.at(0))
            offered << choice.name;
        QCOMPARE(offered, (QStringList{"Slide-show list", "Work"})); // never the album itself
        // Moved and copied pictures join the end of Work, in their Holiday order.
        QCOMPARE(urlsOf("Work"), (Addresses{"http://h/w.jpg", "http://h/a.jpg", "http://h/c.jpg"}));
        const Addresses left =
            how == albumdb::Transfer::Move
                ? Addresses{"http://h/b.jpg"}
                : Addresses{"http://h/a.jpg", "http://h/b.jpg", "http://h/c.jpg"};
        QCOMPARE(urlsOf("Holiday"), left);
        QCOMPARE(shown(), left);
        QVERIFY(t->messages.shown.empty());
    }

    void cancellingTheChooserMovesNothing() {
        holidayAndWork();
        open();
        choose("Holiday");
        select({"http://h/a.jpg"});
        // chosenList is unset, so the chooser answers as Cancel.
        const Addresses before = everything();
        action("moveAction")->trigger();
        QCOMPARE(everything(), before);
    }

    void picturesAlreadyThereStayAndTheUserIsTold() {
        holidayAndWork();
        // Work is album 2. Its existing a.jpg means Holiday's a stays put, while c moves.
        entry(2, "http://h/a.jpg"); // Work holds a.jpg already
        open();
        choose("Holiday");
        select({"http://h/a.jpg", "http://h/c.jpg"});
        recorded.chosenList = QStringLiteral("Work");
        action("moveAction")->trigger();
        QCOMPARE(lastMessage(), QStringLiteral("1 picture moved to \"Work\".\nLeft where they "
                                               "were, being in \"Work\" already: 1 picture."));
        QCOMPARE(urlsOf("Holiday"), (Addresses{"http://h/a.jpg", "http://h/b.jpg"}));
    }

    void droppingOntoAnAlbumMovesAndCtrlCopies_data() {
        QTest::addColumn<bool>("ctrl");
        QTest::newRow("move") << false;
        QTest::newRow("copy with Ctrl") << true;
    }

    void droppingOntoAnAlbumMovesAndCtrlCopies() {
        QFETCH(bool, ctrl);
        holidayAndWork();
        open();
        choose("Holiday");
        select({"http://h/c.jpg"});
        // Without Ctrl the drop moves, with Ctrl it copies. Either way Holiday stays the current
        // album.
        dropSelectionOnto(QStringLiteral("Work"), ctrl ? Qt::ControlModifier : Qt::NoModifier);
        // The drop's work runs only after the drag has ended, so this retries.
        QTRY_COMPARE(urlsOf("Work"), (Addresses{"http://h/w.jpg", "http://h/c.jpg"}));
        const Addresses left = ctrl
                                   ? Addresses{"http://h/a.jpg", "http://h/b.jpg", "http://h/c.jpg"}
                                   : Addresses{"http://h/a.jpg", "http://h/b.jpg"};
        QCOMPARE(urlsOf("Holiday"), left);
        QCOMPARE(shown(), left);
        QCOMPARE(albums()->currentItem()->text(), QStringLiteral("Holiday"));
    }

    void droppingOntoTheSlideShowListAddsThePictureAtItsEnd() {
        holidayAndWork();
        open();
        choose("Holiday");
        select({"http://h/a.jpg"});
        dropSelectionOnto(QStringLiteral("Slide-show list"), Qt::NoModifier);
        QTRY_COMPARE(slideShow(), (Addresses{"http://h/x.jpg", "http://h/y.jpg", "http://h/z.jpg",
                                             "http://h/a.jpg"}));
        // Dropping onto the slide-show list moves the picture out of its album: a leaves Holiday.
        QCOMPARE(urlsOf("Holiday"), (Addresses{"http://h/b.jpg", "http://h/c.jpg"}));
    }

    void droppingOntoItsOwnAlbumChangesNothing() {
        holidayAndWork();
        open();
        choose("Holiday");
        select({"http://h/a.jpg"});
        const Addresses before = everything();
        dropSelectionOnto(QStringLiteral("Holiday"), Qt::NoModifier);
        // Gives any deferred work from the drop time to run before checking that nothing changed.
        QTest::qWait(50);
        QCOMPARE(everything(), before);
        QVERIFY(t->messages.shown.empty());
    }

    // Dropped at the left edge of a cell, pictures come to stand before it.
    void slideShowListIsRearrangedByDraggingAndPlaysSo() {
        holidayAndWork();
        open();
        select({"http://h/z.jpg"});
        std::unique_ptr<QMimeData> data(
            model()->mimeData(grid()->selectionModel()->selectedIndexes()));
        const QRect first = grid()->visualRect(model()->index(0, 0));
        // Two pixels inside the first cell's left edge, so z is placed before x.
        dropOn(grid()->viewport(), QPoint(first.left() + 2, first.center().y()), *data,
               Qt::NoModifier);
        const Addresses order{"http://h/z.jpg", "http://h/x.jpg", "http://h/y.jpg"};
        QTRY_COMPARE(slideShow(), order);
        QCOMPARE(shown(), order);
        // The store reads back the same order as the table query.
        QCOMPARE(*albumdb::AlbumStore(*t->state.database).imageList(), order);
        QCOMPARE(grid()->selectedRows(), QList<int>{0}); // the picture moved stays selected
        // With nothing selected, play uses the whole list in its new order.
        grid()->selectionModel()->clear();
        action("playAction")->trigger();
        QCOMPARE(recorded.played, std::vector<Addresses>{order});
    }

    void albumPicturesCannotBeRearranged() {
        holidayAndWork();
        open();
        choose("Holiday");
        select({"http://h/c.jpg"});
        std::unique_ptr<QMimeData> data(
            model()->mimeData(grid()->selectionModel()->selectedIndexes()));
        // An album's order cannot be changed: both the check and the drop itself refuse.
        QVERIFY(!model()->canDropMimeData(data.get(), Qt::MoveAction, 0, 0, {}));
        QVERIFY(!model()->dropMimeData(data.get(), Qt::MoveAction, 0, 0, {}));
    }

    void expiryDatesAreSetAndCleared() {
        holidayAndWork();
        open();
        choose("Holiday");
        select({"http://h/a.jpg", "http://h/c.jpg"});
        // Stored as local text with seconds, as the column check below shows.
        recorded.expiry = QDateTime(QDate(2002, 3, 4), QTime(5, 6, 7));
        action("setExpiryAction")->trigger();
        QCOMPARE(column("SELECT ifnull(Expiry_Date, '-') FROM FvPages WHERE Category_ID = 1 "
                        "ORDER BY ID"),
                 (Addresses{"2002-03-04 05:06:07", "2001-01-01 00:00:00", "2002-03-04 05:06:07"}));
        // 2002 has passed, so a is now dimmed.
        QVERIFY(model()->index(0, 0).data(picturegrid::DimmedRole).toBool());
        QCOMPARE(grid()->selectedRows(), (QList<int>{0, 2})); // the selection stays

        // Clearing touches only the selected a and c; b keeps its 2001 date.
        action("clearExpiryAction")->trigger();
        QCOMPARE(column("SELECT ifnull(Expiry_Date, '-') FROM FvPages WHERE Category_ID = 1 "
                        "ORDER BY ID"),
                 (Addresses{"-", "2001-01-01 00:00:00", "-"}));
        // An empty answer is Cancel, so a keeps its cleared expiry.
        recorded.expiry.reset();
        action("setExpiryAction")->trigger(); // Cancel
        QCOMPARE(column("SELECT ifnull(Expiry_Date, '-') FROM FvPages WHERE ID = 1 AND "
                        "Category_ID = 1"),
                 Addresses{"-"});
    }

    void removeExpiredAsksNamingTheCount_data() {
        QTest::addColumn<QString>("actionName");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("left");
        QTest::newRow("this album") << "removeExpiredAction"
                                    << "Remove 1 picture that expired from \"Holiday\"?" << 4;
        QTest::newRow("every album") << "removeExpiredEverywhereAction"
                                     << "Remove 2 pictures that expired from every album?" << 3;
    }

    void removeExpiredAsksNamingTheCount() {
        QFETCH(QString, actionName);
        QFETCH(QString, question);
        QFETCH(int, left);
        holidayAndWork();
        // Work gets an expired entry too, so the two actions differ: one expired picture in
        // Holiday, two in all. Five entries therefore become four or three.
        entry(2, "http://h/old.jpg", local_days(2000y / 1 / 1));
        open();
        choose("Holiday");
        t->messages.answers = {MessageAnswer::Yes};
        action(actionName.toLatin1().constData())->trigger();
        QCOMPARE(lastMessage(), question);
        QCOMPARE(int(column("SELECT ID FROM FvPages").size()), left);
        // Either way Holiday's expired b is gone from the grid.
        QCOMPARE(shown(), (Addresses{"http://h/a.jpg", "http://h/c.jpg"}));

        t->messages.shown.clear();
        // A second run finds nothing expired in Holiday and says so in one message instead of
        // asking.
        action("removeExpiredAction")->trigger();
        QCOMPARE(t->messages.shown.size(), 1u);
        QCOMPARE(lastMessage(), QStringLiteral("No picture of \"Holiday\" has expired."));
    }

    void openInBrowserHandsOnWebAddressesOnly() {
        const auto holiday = album("Holiday");
        // A file address sits among web ones. With all three selected, only the http and https
        // ones reach openInBrowser.
        for (const char* url : {"http://h/a.jpg", "file:///etc/passwd", "https://h/b.jpg"})
            entry(holiday, url);
        open();
        choose("Holiday");
        grid()->selectAll();
        action("openAction")->trigger();
        QCOMPARE(recorded.opened, (QList<QUrl>{QUrl("http://h/a.jpg"), QUrl("https://h/b.jpg")}));

        recorded.opened.clear();
        select({"file:///etc/passwd"});
        action("openAction")->trigger();
        // With only the file address selected, nothing opens and a message explains why.
        QVERIFY(recorded.opened.isEmpty());
        QCOMPARE(lastMessage(),
                 QStringLiteral("Only http and https addresses open in your web browser."));
    }

    void openingManyPicturesAsksFirst() {
        const auto holiday = album("Holiday");
        // Twelve entries, addressed 0 to 11, all selected and opened at once.
        for (int i = 0; i < 12; ++i)
            entry(holiday, "http://h/" + std::to_string(i) + ".jpg");
        open();
        choose("Holiday");
        grid()->selectAll();
        action("openAction")->trigger();
        QCOMPARE(lastMessage(), QStringLiteral("Open 12 pictures in your web browser?"));
        QVERIFY(recorded.opened.isEmpty());
    }

    void copyAddressesPutsOneOnEachLine() {
        holidayAndWork();
        open();
        choose("Holiday");
        select({"http://h/a.jpg", "http://h/c.jpg"});
        QApplication::clipboard()->clear();
        action("copyAddressesAction")->trigger();
        // Addresses in grid order, joined by single newlines with none trailing.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("http://h/a.jpg\nhttp://h/c.jpg"));
    }

    void downloadSavesTheSelectedPictures() {
        // A local picture server supplies the files to download.
        test::PictureServer server;
        const auto holiday = album("Holiday");
        for (const char* name : {"one.jpg", "two.jpg", "three.jpg"})
            entry(holiday, server.url("/pics/") + name);
        QTemporaryDir folder;
        open();
        choose("Holiday");
        select({server.url("/pics/one.jpg"), server.url("/pics/three.jpg")});
        // Sets the answer of the next folder picker, so no dialog is shown.
        setNextPickedFolder(folder.path());
        action("downloadAction")->trigger();
        // Downloads end with a single summary message, so this waits up to 30 seconds for it.
        QTRY_COMPARE_WITH_TIMEOUT(t->messages.shown.size(), 1u, 30000);
        QCOMPARE(t->messages.shown[0].title, std::string("Manage Albums"));
        // Only the selected one and three are saved, under their own file names.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"one.jpg", "three.jpg"}));
    }

    void playAsSlideShow_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<Addresses>("selected");
        QTest::addColumn<Addresses>("played");
        QTest::newRow("the album without its expired pictures")
            << "Holiday" << Addresses{} << Addresses{"http://h/a.jpg", "http://h/c.jpg"};
        // A selection plays only its own pictures, and expired ones among them are still left out.
        QTest::newRow("the pictures selected, expired left out")
            << "Holiday" << Addresses{"http://h/b.jpg", "http://h/c.jpg"}
            << Addresses{"http://h/c.jpg"};
        QTest::newRow("the slide-show list in its order")
            << "Slide-show list" << Addresses{}
            << Addresses{"http://h/x.jpg", "http://h/y.jpg", "http://h/z.jpg"};
    }

    void playAsSlideShow() {
        QFETCH(QString, list);
        QFETCH(Addresses, selected);
        QFETCH(Addresses, played);
        holidayAndWork();
        open();
        choose(list);
        select(selected);
        action("playAction")->trigger();
        QCOMPARE(recorded.played, std::vector<Addresses>{played});
    }

    void newRenameAndDeleteKeepNamesApartWhateverTheirLetterCase() {
        holidayAndWork();
        album("été");
        open();
        // Answers for four input boxes, in order: the clashing name, a new album, a rename to the
        // clashing name, and Holiday's own name in capitals.
        std::deque<QString> typed{"ÉTÉ", "Trips", "ÉTÉ", "HOLIDAY"};
        ui::InputBox::setResponder([&typed](const QString&, const QString&) {
            const QString answer = typed.front();
            typed.pop_front();
            return std::optional<QString>(answer);
        });
        action("newAlbumAction")->trigger();
        // ÉTÉ clashes with été despite the different case, so no album is made.
        QCOMPARE(lastMessage(), QStringLiteral("The Category ÉTÉ is already exist."));
        action("newAlbumAction")->trigger();
        QCOMPARE(albums()->currentItem()->text(), QStringLiteral("Trips"));

        choose("Holiday");
        action("renameAlbumAction")->trigger();
        QCOMPARE(lastMessage(), QStringLiteral("The Category ÉTÉ is already exist."));
        action("renameAlbumAction")->trigger(); // its own name in capitals
        // Renaming to the album's own name in another case is allowed, and the list is sorted
        // again.
        QCOMPARE(albumNames(), (QStringList{"Slide-show list", "HOLIDAY", "Trips", "Work", "été"}));
        QCOMPARE(albums()->currentItem()->text(), QStringLiteral("HOLIDAY"));
        QCOMPARE(shown().size(), 3u);

        t->messages.answers = {MessageAnswer::Yes};
        action("deleteAlbumAction")->trigger();
        // Deleting asks once, naming the pictures that go with the album. After Yes the slide-show
        // list becomes current.
        QCOMPARE(lastMessage(), QStringLiteral("Are you sure to delete Category?\nIts 3 pictures "
                                               "are removed with it."));
        QCOMPARE(albumNames(), (QStringList{"Slide-show list", "Trips", "Work", "été"}));
        QCOMPARE(albums()->currentRow(), 0);
        // Holiday's entries, Category_ID 1, are gone from the database.
        QCOMPARE(column("SELECT count(*) FROM FvPages WHERE Category_ID = 1"), Addresses{"0"});
    }

    void filterNarrowsThePicturesAsTheUserTypes() {
        holidayAndWork();
        // d sits on another host, so the text filter can leave it out.
        entry(1, "http://other/d.png");
        open();
        choose("Holiday");
        QTRY_COMPARE(count(), QStringLiteral("4 pictures"));
        auto* text = test::control<QLineEdit>(*window, "filterText");
        QTest::keyClicks(text, "H/");
        QTRY_COMPARE(shown(), (Addresses{"http://h/a.jpg", "http://h/b.jpg", "http://h/c.jpg"}));
        // While a filter is on, the count names both the shown and the total pictures.
        QTRY_COMPARE(count(), QStringLiteral("3 of 4 pictures"));
        auto* expiry = test::control<QComboBox>(*window, "filterExpiry");
        expiry->setCurrentIndex(2); // expired only
        QTRY_COMPARE(shown(), Addresses{"http://h/b.jpg"});
        // Clearing the text while keeping an expiry filter brings d back.
        text->clear();
        expiry->setCurrentIndex(1); // not expired
        QTRY_COMPARE(shown(),
                     (Addresses{"http://h/a.jpg", "http://h/c.jpg", "http://other/d.png"}));
    }

    // 100,000 entries: the grid reads a page, more as it scrolls, and everything when asked.
    void aLongAlbumOpensAPageAtATime() {
        const auto big = album("Big");
        t->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                "INSERT INTO FvPages (ID, URL_Description, Category_ID, Status, Created_Date) "
                "SELECT i, 'http://h/' || i || '.jpg', " +
                std::to_string(big) + ", 'E', '2024-01-01 00:00:00' FROM n");
        open();
        choose("Big");
        // Only one page is loaded at first, though the count shows the full total.
        QCOMPARE(model()->rowCount(), ui::AlbumPictureModel::kPageRows);
        QTRY_COMPARE(count(), QStringLiteral("100000 pictures"));
        grid()->scrollToBottom();
        QTRY_VERIFY(model()->rowCount() > ui::AlbumPictureModel::kPageRows);
        // Row kPageRows is the first row of the second page. It holds id kPageRows + 1 because ids
        // start at 1.
        QCOMPARE(model()->listedAt(ui::AlbumPictureModel::kPageRows).key.id,
                 ui::AlbumPictureModel::kPageRows + 1);

        grid()->setFocus();
        // Ctrl+A loads every remaining row before selecting them all.
        QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(model()->rowCount(), 100000);
        QCOMPARE(grid()->selectedRows().size(), 100000);
        t->messages.answers = {MessageAnswer::Yes};
        // One question, then every entry of the album is removed and the grid is empty.
        QTest::keyClick(grid(), Qt::Key_Delete);
        QCOMPARE(lastMessage(), QStringLiteral("Remove 100000 pictures from \"Big\"?"));
        QCOMPARE(column("SELECT count(*) FROM FvPages"), Addresses{"0"});
        QCOMPARE(model()->rowCount(), 0);
    }

    void aReadOnlyDatabaseRefusesEachChangeWithItsMessage() {
        holidayAndWork();
        open();
        choose("Holiday");
        const Addresses before = everything();
        // Once the file is read-only, a new window is built on the same state, replacing the first
        // one.
        t->makeReadOnly();
        window = std::make_unique<ui::AlbumManagerWindow>(t->state, t->messages, recorded.hooks());
        window->show();
        choose("Holiday");
        select({"http://h/a.jpg"});
        recorded.chosenList = QStringLiteral("Work");
        // Every answer is set, so each action gets as far as trying to write: a chosen list, a
        // date, and a Yes for each question.
        recorded.expiry = QDateTime::currentDateTime();
        const std::pair<const char*, std::string> refusals[] = {
            {"removeAction", "The pictures were not removed"},
            {"moveAction", "The pictures were not moved"},
            {"setExpiryAction", "The expiry date was not set"},
            {"clearExpiryAction", "The expiry date was not cleared"}};
        for (const auto& [name, notDone] : refusals) {
            t->messages.shown.clear();
            t->messages.answers = {MessageAnswer::Yes};
            action(name)->trigger();
            QVERIFY2(!t->messages.shown.empty(), name);
            // Each refusal is a critical message naming the action not done and the database
            // file's path.
            QCOMPARE(t->messages.shown.back(),
                     (Message{notDone + ": the album database " + t->folder.database().string() +
                                  " is read-only.",
                              "Manage Albums", MessageIcon::Critical}));
        }
        QCOMPARE(everything(), before);
        QCOMPARE(shown(), (Addresses{"http://h/a.jpg", "http://h/b.jpg", "http://h/c.jpg"}));
    }

    // Another run holds the database's write lock for longer than the wait: nothing moves.
    void aLockedDatabaseMovesNothing() {
        holidayAndWork();
        open();
        choose("Holiday");
        select({"http://h/a.jpg", "http://h/c.jpg"});
        const Addresses before = everything();
        // A second connection on the same file, as another run would hold.
        auto other = albumdb::Database::open(t->folder.database());
        QVERIFY(other.ok());
        // BEGIN IMMEDIATE takes the write lock at once and keeps it until the ROLLBACK below, so
        // the move runs while the lock is held.
        QVERIFY(other->execute("BEGIN IMMEDIATE").ok());
        recorded.chosenList = QStringLiteral("Work");
        action("moveAction")->trigger();
        QVERIFY(other->execute("ROLLBACK").ok());
        // Exactly one critical message, naming the file as in use, and the database is unchanged.
        QCOMPARE(t->messages.shown.size(), 1u);
        QCOMPARE(t->messages.shown[0],
                 (Message{"The pictures were not moved: the album database " +
                              t->folder.database().string() + " is in use by another program.",
                          "Manage Albums", MessageIcon::Critical}));
        QCOMPARE(everything(), before);
        QCOMPARE(shown(), (Addresses{"http://h/a.jpg", "http://h/b.jpg", "http://h/c.jpg"}));
    }

    // Two runs of Brisklet on one file: each sees the other's change once it reads again,
    // and a picture the other moved away is not moved a second time.
    void twoWindowsSeeEachOthersChanges() {
        holidayAndWork();
        open();
        choose("Holiday");
        AppState secondRun;
        // A separate state with its own connection on the same file.
        secondRun.database.emplace(std::move(*albumdb::Database::open(t->folder.database())));
        test::RecordingMessageService secondMessages;
        RecordedHooks secondHooks;
        ui::AlbumManagerWindow second(secondRun, secondMessages, secondHooks.hooks());
        second.show();
        auto* secondAlbums = test::control<ui::AlbumList>(second, "albumList");
        secondAlbums->setCurrentItem(secondAlbums->findItems("Holiday", Qt::MatchExactly).front());
        auto* secondGrid = test::control<picturegrid::PictureGrid>(second, "pictureGrid");
        // The second window selects all three Holiday pictures before the first window moves a
        // away.
        secondGrid->selectAll();

        select({"http://h/a.jpg"});
        recorded.chosenList = QStringLiteral("Work");
        action("moveAction")->trigger();
        QCOMPARE(urlsOf("Work"), (Addresses{"http://h/w.jpg", "http://h/a.jpg"}));

        secondHooks.chosenList = QStringLiteral("Slide-show list");
        // The second window moves with its stale selection. b and c go to the slide-show list,
        // while a, already gone, is counted as left alone rather than moved again.
        test::control<QAction>(second, "moveAction")->trigger();
        QCOMPARE(QString::fromStdString(secondMessages.shown.back().text),
                 QStringLiteral("2 pictures moved to the slide-show list.\nLeft alone, changed "
                                "or removed elsewhere meanwhile: 1 picture."));
        QCOMPARE(urlsOf("Work"), (Addresses{"http://h/w.jpg", "http://h/a.jpg"}));
        QCOMPARE(slideShow(), (Addresses{"http://h/x.jpg", "http://h/y.jpg", "http://h/z.jpg",
                                         "http://h/b.jpg", "http://h/c.jpg"}));

        // After refresh() the first window's Holiday reads empty, since the second window moved
        // its last pictures.
        window->refresh();
        QCOMPARE(shown(), Addresses{});
        test::control<QAction>(*window, "refreshAction")->trigger();
        choose("Slide-show list");
        QCOMPARE(shown(), slideShow());
    }

    // Entries whose album is gone, as earlier versions left them: listed together, so that they
    // can be moved out or removed; once none is left, so is the list.
    void picturesWithoutAnAlbumCanBeMovedOutAndRemoved() {
        holidayAndWork();
        // Albums 40 and 41 do not exist, so these entries have no album. lost.jpg is in both, and
        // the copy in 40 carries an expiry.
        entry(40, "http://h/lost.jpg", local_days(2999y / 1 / 1));
        entry(41, "http://h/lost.jpg");
        entry(41, "http://h/old.jpg");
        open();
        // Those entries form one extra list, placed right after the slide-show list.
        QCOMPARE(albumNames(),
                 (QStringList{"Slide-show list", "Pictures without an album", "Holiday", "Work"}));
        choose("Pictures without an album");
        QCOMPARE(shown(),
                 (Addresses{"http://h/lost.jpg", "http://h/lost.jpg", "http://h/old.jpg"}));
        for (const char* albumOnly :
             {"renameAlbumAction", "deleteAlbumAction", "removeExpiredAction"})
            QVERIFY2(!action(albumOnly)->isEnabled(), albumOnly);

        // Selects both lost.jpg rows, because select() matches by address.
        select({"http://h/lost.jpg"});
        QVERIFY(action("setExpiryAction")->isEnabled());
        recorded.chosenList = QStringLiteral("Work");
        action("moveAction")->trigger();
        QStringList offered;
        for (const auto& choice : recorded.offered.at(0))
            offered << choice.name;
        // Every real album is offered, since this list is none of them.
        QCOMPARE(offered, (QStringList{"Slide-show list", "Holiday", "Work"}));
        QCOMPARE(urlsOf("Work"), (Addresses{"http://h/w.jpg", "http://h/lost.jpg"}));
        // One lost.jpg reaches Work and the other stays where it was, because Work then holds that
        // address.
        QCOMPARE(lastMessage(), QStringLiteral("1 picture moved to \"Work\".\nLeft where they "
                                               "were, being in \"Work\" already: 1 picture."));
        // The moved entry brings its 2999 expiry into Work.
        QCOMPARE(column("SELECT Expiry_Date FROM FvPages WHERE Category_ID = 2 AND ID = 2"),
                 Addresses{"2999-01-01 00:00:00"});
        QCOMPARE(shown(), (Addresses{"http://h/lost.jpg", "http://h/old.jpg"}));

        select({"http://h/old.jpg"});
        dropSelectionOnto(QStringLiteral("Holiday"), Qt::NoModifier);
        // Dropping from this list onto an album works, adding old at the end of Holiday.
        QTRY_COMPARE(urlsOf("Holiday"), (Addresses{"http://h/a.jpg", "http://h/b.jpg",
                                                   "http://h/c.jpg", "http://h/old.jpg"}));

        grid()->selectAll();
        t->messages.answers = {MessageAnswer::Yes};
        action("removeAction")->trigger();
        // One lost.jpg remains. Once it is removed no entry is left without an album, so the list
        // disappears and the slide-show list becomes current.
        QCOMPARE(lastMessage(),
                 QStringLiteral("Remove 1 picture from the list of pictures without an album?"));
        QCOMPARE(column("SELECT count(*) FROM FvPages WHERE Category_ID > 2"), Addresses{"0"});
        QCOMPARE(albumNames(), (QStringList{"Slide-show list", "Holiday", "Work"}));
        QCOMPARE(albums()->currentRow(), 0);
    }

    void nothingIsDroppedOntoThePicturesWithoutAnAlbum() {
        holidayAndWork();
        entry(40, "http://h/lost.jpg");
        open();
        choose("Holiday");
        select({"http://h/a.jpg"});
        const Addresses before = everything();
        // This list takes no drops: nothing changes and no message appears.
        dropSelectionOnto(QStringLiteral("Pictures without an album"), Qt::NoModifier);
        QTest::qWait(50);
        QCOMPARE(everything(), before);
        QVERIFY(t->messages.shown.empty());
    }

    // The expiry dialog offers the end of the day a week ahead; what the user picks lasts to the
    // end of the minute shown.
    void expiryDialogOffersTheEndOfADayAWeekAhead() {
        // The date a week ahead is taken both before and after the dialog is built, so a run that
        // crosses midnight still passes.
        const QDate firstDay = QDate::currentDate().addDays(7);
        ui::ExpiryDateDialog dialog;
        const QDate lastDay = QDate::currentDate().addDays(7);
        const QDateTime offered = dialog.chosen();
        QVERIFY(offered.date() == firstDay || offered.date() == lastDay);
        QCOMPARE(offered.time(), QTime(23, 59, 59));

        // Changing only the date keeps the time at 23:59:59.
        auto* edit = test::control<QDateTimeEdit>(dialog, "expiryDate");
        edit->setDate(QDate(2031, 3, 4));
        QCOMPARE(dialog.chosen(), QDateTime(QDate(2031, 3, 4), QTime(23, 59, 59)));
        edit->setCurrentSection(QDateTimeEdit::HourSection);
        // Stepping the hour down leaves the minutes and seconds at 59.
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(dialog.chosen(), QDateTime(QDate(2031, 3, 4), QTime(22, 59, 59)));
    }

    void keyboardAloneReachesTheCommands() {
        holidayAndWork();
        open();
        albums()->setFocus();
        // From the slide-show list, Down reaches the first album.
        QTest::keyClick(albums(), Qt::Key_Down); // Holiday
        QCOMPARE(albums()->currentItem()->text(), QStringLiteral("Holiday"));
        std::optional<QString> typed = QStringLiteral("Trips");
        ui::InputBox::setResponder([&typed](const QString&, const QString&) { return typed; });
        // F2 renames the current album, and the responder answers its input box.
        QTest::keyClick(albums(), Qt::Key_F2);
        QCOMPARE(albums()->currentItem()->text(), QStringLiteral("Trips"));

        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Home);
        QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(grid()->selectedRows().size(), 3);
        QApplication::clipboard()->clear();
        QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
        // Three addresses on separate lines contain two newlines.
        QCOMPARE(QApplication::clipboard()->text().count('\n'), 2);
        t->messages.answers = {MessageAnswer::No};
        // Delete asks first, and with No nothing is removed.
        QTest::keyClick(grid(), Qt::Key_Delete);
        QCOMPARE(lastMessage(), QStringLiteral("Remove 3 pictures from \"Trips\"?"));
        // Ctrl+P plays the selection once.
        QTest::keyClick(grid(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(recorded.played.size(), 1u);
    }
};

QTEST_MAIN(AlbumManagerWindowTest)
#include "AlbumManagerWindowTest.moc"
