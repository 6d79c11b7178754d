// "Add Image to Album": saving the address of the run into a picture album.
#include "ui/AddImageDialog.h"

#include "DialogTestKit.h"
#include "albumdb/PictureListReader.h"
#include "support/AlbumTestState.h"
#include "ui/InputBox.h"
#include "ui/LocalDates.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace brisklet;
using brisklet::test::albumList;
using brisklet::test::control;
using brisklet::test::described;

using Row = std::vector<std::optional<std::string>>;

// init gives every test a fresh AlbumTestState and a page address, openDialog rebuilds the dialog,
// and cleanup also clears any InputBox responder so it cannot reach the next test.
class AddImageDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::AlbumTestState> t;
    std::unique_ptr<ui::AddImageDialog> dialog;

    // Shows the dialog without waiting for it to be exposed; keysAndDoubleClick waits itself,
    // since it sends input through the window.
    void openDialog() {
        dialog = std::make_unique<ui::AddImageDialog>(t->state, t->messages);
        dialog->show();
    }

    // Requires exactly one item with that exact name before making it current.
    void select(const QString& name) {
        const auto found = albumList(*dialog)->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        albumList(*dialog)->setCurrentItem(found.front());
    }

    void addPicture() { control<QPushButton>(*dialog, "okButton")->click(); }

    // ID, Description, URL_Description, File_Title, Category_ID, Status, Expiry_Date, Page_Type
    Row entry(int album, int number) {
        // The 8 columns follow the order in the comment above, so at(2) is URL_Description, at(5)
        // is Status and at(6) is Expiry_Date.
        return t->row("SELECT ID, Description, URL_Description, File_Title, Category_ID, Status, "
                      "Expiry_Date, Page_Type FROM FvPages WHERE Category_ID = " +
                          std::to_string(album) + " AND ID = " + std::to_string(number),
                      8);
    }

    // Counts entries of all albums; init seeds 3, so 4 means one was added.
    std::int64_t entries() { return t->count("SELECT count(*) FROM FvPages"); }

    // The entry as the store reads it back, with its dates.
    albumdb::ListedPicture listed(std::int16_t album, std::int64_t number) {
        // Reads up to 100 pictures of the album back through PictureListReader; a failed read or a
        // missing entry ends the whole test program with qFatal.
        auto pictures = albumdb::PictureListReader(*t->state.database)
                            .pictures(albumdb::PictureList::album(album), {}, std::nullopt, 100);
        if (pictures)
            for (const auto& picture : *pictures)
                if (picture.key.id == number)
                    return picture;
        qFatal("no entry %lld in album %d", static_cast<long long>(number), album);
    }

    // The last second of `day`, local time.
    static std::chrono::local_seconds lastSecondOf(QDate day) {
        using namespace std::chrono_literals;
        // The start of the day plus 23 h 59 min 59 s, which is 23:59:59 on that same day.
        return std::chrono::local_days(std::chrono::year(day.year()) / day.month() / day.day()) +
               23h + 59min + 59s;
    }

    // Accepted or rejected counts only once the dialog is also hidden.
    bool closedWith(QDialog::DialogCode code) {
        return !dialog->isVisible() && dialog->result() == code;
    }

private slots:
    void init() {
        t = std::make_unique<test::AlbumTestState>();
        // The apostrophe and the space check that the address is stored and matched exactly as it
        // is.
        t->state.pageUrl = "http://host/it's here.jpg";
        // Holiday (1) is empty; Cats (2) holds entries 1 to 3 of other pictures.
        t->exec("INSERT INTO FvCategory VALUES (1, 'Holiday', 'E', 0, 1, 0), "
                "(2, 'Cats', 'E', 0, 1, 0)");
        t->exec("INSERT INTO FvPages (ID, Category_ID, URL_Description, Status) VALUES "
                "(1, 2, 'http://h/1.jpg', 'E'), (2, 2, 'http://h/2.jpg', 'E'), "
                "(3, 2, 'http://h/3.jpg', 'E')");
    }

    void cleanup() {
        dialog.reset();
        ui::InputBox::setResponder(nullptr);
        t.reset();
    }

    // Holiday's first entry takes ID 1 although IDs 1 to 3 exist in Cats, and Cats' new one takes
    // 4: numbers run per album, one past its highest.
    void addTwiceIntoOneAlbumAndOnceIntoAnother() {
        openDialog();
        select("Holiday");
        // The stored creation time must fall between these two readings of the clock.
        const auto before = ui::toLocalSeconds(QDateTime::currentDateTime());
        addPicture();
        const auto after = ui::toLocalSeconds(QDateTime::currentDateTime());
        QVERIFY(t->messages.shown.empty());
        QVERIFY(closedWith(QDialog::Accepted));
        QCOMPARE(entry(1, 1),
                 (Row{"1", "", "http://host/it's here.jpg", "", "1", "E", std::nullopt, "I"}));
        const auto created = listed(1, 1).added;
        QVERIFY(created.has_value());
        QVERIFY(*created >= before && *created <= after);

        // A second add of the same address into the same album shows the notice, keeps the dialog
        // open and stores nothing.
        openDialog(); // the same command again
        select("Holiday");
        addPicture();
        QCOMPARE(
            described(t->messages.shown),
            QStringList{"Add Image to Album | information | ok | This URL is already exist. "});
        QVERIFY(dialog->isVisible());
        QCOMPARE(entries(), 4);

        // In the same dialog, another album takes the same address.
        select("Cats");
        addPicture();
        QVERIFY(closedWith(QDialog::Accepted));
        QCOMPARE(entry(2, 4),
                 (Row{"4", "", "http://host/it's here.jpg", "", "2", "E", std::nullopt, "I"}));
        QCOMPARE(entries(), 5);
    }

    void expiry_data() {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QDate>("picked"); // a day chosen after ticking, if any
        QTest::newRow("box left alone") << 0 << QDate();
        QTest::newRow("ticked") << 1 << QDate();
        QTest::newRow("ticked and a day picked") << 1 << QDate(2031, 3, 4);
        QTest::newRow("ticked then unticked") << 2 << QDate();
    }

    // The picker shows a day: the expiry lasts to its end.
    void expiry() {
        QFETCH(int, clicks);
        QFETCH(QDate, picked);
        openDialog();
        select("Holiday");
        auto* picker = control<QDateTimeEdit>(*dialog, "expiryDate");
        // Each click toggles the box, so an even count leaves it unticked.
        for (int click = 0; click < clicks; ++click)
            QTest::mouseClick(control<QCheckBox>(*dialog, "expiryBox"), Qt::LeftButton);
        if (picked.isValid())
            picker->setDate(picked);
        // Read before adding; with no day picked, it is whatever day the picker shows by default.
        const QDate shown = picker->date();
        addPicture();

        // Unticked, the expiry column stays null whatever day the picker shows.
        if (clicks % 2 == 0) {
            QVERIFY(!entry(1, 1).at(6).has_value()); // Null
            return;
        }
        // Stored as the ISO day followed by 23:59:59; read back, it equals lastSecondOf the same
        // day.
        QCOMPARE(entry(1, 1).at(6), std::optional<std::string>(
                                        shown.toString(Qt::ISODate).toStdString() + " 23:59:59"));
        QCOMPARE(listed(1, 1).expiry, std::optional(lastSecondOf(shown)));
        if (picked.isValid())
            QCOMPARE(shown, picked);
    }

    void savingAnExpiredPictureAgainRenewsIt_data() {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("with an expiry date") << true;
        QTest::newRow("without one") << false;
    }

    // The gallery leaves an expired picture out: saving it again brings it back, in its place.
    void savingAnExpiredPictureAgainRenewsIt() {
        QFETCH(bool, ticked);
        // Holiday already holds this address as entry 1 with an expiry long past; the doubled
        // quote is SQL for the apostrophe.
        t->exec("INSERT INTO FvPages (ID, Category_ID, URL_Description, Status, Created_Date, "
                "Expiry_Date, Page_Type) VALUES (1, 1, 'http://host/it''s here.jpg', 'E', "
                "'2000-01-01 00:00:00', '2001-01-01 00:00:00', 'I')");
        openDialog();
        select("Holiday");
        if (ticked)
            QTest::mouseClick(control<QCheckBox>(*dialog, "expiryBox"), Qt::LeftButton);
        const QDate shown = control<QDateTimeEdit>(*dialog, "expiryDate")->date();
        const auto before = ui::toLocalSeconds(QDateTime::currentDateTime());
        addPicture();

        QVERIFY(t->messages.shown.empty());
        QVERIFY(closedWith(QDialog::Accepted));
        // Still 4 entries and the address listed once: the old entry is renewed, not duplicated.
        QCOMPARE(entries(), 4);
        const albumdb::ListedPicture renewed = listed(1, 1);
        QVERIFY(renewed.added && *renewed.added >= before);
        // Without a tick, the old expiry is cleared rather than kept.
        QCOMPARE(renewed.expiry, ticked ? std::optional(lastSecondOf(shown)) : std::nullopt);
        QVERIFY(!renewed.expired);
        QCOMPARE(*albumdb::AlbumStore(*t->state.database).albumUrls(1),
                 std::vector<std::string>{"http://host/it's here.jpg"});
    }

    // With no album at all, adding asks for one first. An album then made through the new-album
    // button becomes album 1 and, with no selection step, is the one the address goes into.
    void withNoAlbumTheFirstNewAlbumTakesEntryOne() {
        t->exec("DELETE FROM FvPages");
        t->exec("DELETE FROM FvCategory");
        openDialog();
        addPicture();
        QCOMPARE(described(t->messages.shown),
                 QStringList{"Add Image to Album | information | ok | "
                             "Please first select category."});
        QVERIFY(dialog->isVisible());

        // The responder answers the name prompt with Holiday; cleanup removes it again.
        ui::InputBox::setResponder([](const QString&, const QString&) {
            return std::optional<QString>(QStringLiteral("Holiday"));
        });
        control<QPushButton>(*dialog, "newAlbumButton")->click();
        addPicture();
        QVERIFY(closedWith(QDialog::Accepted));
        QCOMPARE(entry(1, 1).at(2), std::optional<std::string>("http://host/it's here.jpg"));
    }

    // An entry with the same address but status D is no duplicate: the new one takes ID 2 with
    // status E.
    void entryOfAnotherStatusDoesNotBlock() {
        t->exec("INSERT INTO FvPages (ID, Category_ID, URL_Description, Status) VALUES "
                "(1, 1, 'http://host/it''s here.jpg', 'D')");
        openDialog();
        select("Holiday");
        addPicture();
        QVERIFY(t->messages.shown.empty());
        QCOMPARE(entry(1, 2).at(5), std::optional<std::string>("E"));
    }

    // Enter and double click must store the entry; Cancel, Esc and the close box must reject and
    // store nothing.
    void keysAndDoubleClick_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Enter") << "Enter" << true;
        QTest::newRow("double click") << "double click" << true;
        QTest::newRow("Cancel") << "Cancel" << false;
        QTest::newRow("Esc") << "Esc" << false;
        QTest::newRow("close box") << "close box" << false;
    }

    void keysAndDoubleClick() {
        QFETCH(QString, gesture);
        QFETCH(bool, stored);
        openDialog();
        // Exposure is awaited because the double click is sent through the window.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        select("Holiday");
        QListWidget* list = albumList(*dialog);
        if (gesture == QLatin1String("Enter"))
            QTest::keyClick(list, Qt::Key_Return);
        else if (gesture == QLatin1String("double click"))
            test::clickThroughWindow(list->viewport(), Qt::LeftButton,
                                     list->visualItemRect(list->currentItem()).center(), true);
        else if (gesture == QLatin1String("Cancel"))
            control<QPushButton>(*dialog, "cancelButton")->click();
        else if (gesture == QLatin1String("Esc"))
            QTest::keyClick(list, Qt::Key_Escape);
        else
            dialog->close();

        QVERIFY(closedWith(stored ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(entries(), stored ? 4 : 3);
        QVERIFY(t->messages.shown.empty());
    }

    // A read-only database gives two messages in this order, the detailed one first and then the
    // dialog's own, with the dialog left open and nothing stored.
    void readOnlyDatabaseReportsTheErrorAndStaysOpen() {
        t->makeReadOnly();
        openDialog();
        select("Holiday");
        addPicture();
        QCOMPARE(described(t->messages.shown),
                 (QStringList{"Brisklet | none | ok | The picture was not added to the album "
                              "\"Holiday\": the album database " +
                                  QString::fromStdString(t->folder.database().string()) +
                                  " is read-only.",
                              "Add Image to Album | information | ok | "
                              "Invalid file name.Please enter again."}));
        QVERIFY(dialog->isVisible());
        QCOMPARE(entries(), 3);
    }
};

QTEST_MAIN(AddImageDialogTest)
#include "AddImageDialogTest.moc"
