// The picture picker over a harvest of pictures served on loopback: sizes read from the
// pictures' headers, the filters and orders, selection, the large view, and each action end to
// end into a real folder and a real album database.
#include "ui/picturepicker/PicturePickerWindow.h"

#include "albumdb/AlbumStore.h"
#include "platform/UserSettings.h"
#include "support/AlbumTestState.h"
#include "support/LoopbackSite.h"
#include "support/PictureOfDimensions.h"
#include "ui/downloads/PickFolder.h"
#include "ui/picturegrid/PictureGrid.h"
#include "ui/picturegrid/PictureRoles.h"
#include "ui/picturepicker/HarvestModel.h"
#include "ui/picturepicker/PictureViewer.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

using namespace brisklet;
using brisklet::ui::PicturePickerWindow;

namespace {

using Names = QStringList;

class PicturePickerWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        // Settings code that honours XDG_CONFIG_HOME then reads and writes in this temporary
        // folder; the download test reads the saved folder back through UserSettings.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // Serves three 160 x 120 PNG thumbnails, two JPEGs, a 1000 x 100 PNG and an HTML page at a
        // .jpg path, all shared by every test.
        for (int i = 0; i < 3; ++i)
            m_site.put("/thumb/" + std::to_string(i) + ".png", "image/png",
                       test::pictureOfDimensions(160, 120));
        m_site.put("/large/0.jpg", "image/jpeg", test::pictureOfDimensions(1600, 1200, "JPEG"));
        m_site.put("/large/1.jpg", "image/jpeg", test::pictureOfDimensions(1200, 900, "JPEG"));
        m_site.put("/wide.png", "image/png", test::pictureOfDimensions(1000, 100));
        m_site.put("/fake.jpg", "text/html", "<html><body>not a picture</body></html>");
    }

    void init() {
        // Each test gets a fresh album state and a new window over its database and message log;
        // chooseAlbum answers whatever m_chosenAlbum holds when an action asks.
        m_albums.emplace();
        m_chosenAlbum.reset();
        ui::PickerHooks hooks;
        hooks.chooseAlbum = [this](QWidget*) { return m_chosenAlbum; };
        m_window = std::make_unique<PicturePickerWindow>(*m_albums->state.database,
                                                         m_albums->messages, std::move(hooks));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() {
        // The window goes first because it was built on m_albums' database and messages; the
        // picked folder is cleared so one test's choice cannot reach the next.
        m_window.reset();
        m_albums.reset();
        setNextPickedFolder(std::nullopt);
    }

    void theSizesThePageDidNotGiveAreReadAndAFailureSaysSoInItsCell() {
        showHarvest();
        QCOMPARE(count(), QStringLiteral("7 of 7 pictures"));
        QVERIFY(allSizesRead());
        // The two JPEGs and wide.png had no size from the page, so these values come from reading
        // the pictures.
        QCOMPARE(cell("large/0.jpg", picturegrid::NaturalSizeRole).toSize(), QSize(1600, 1200));
        QCOMPARE(cell("wide.png", picturegrid::NaturalSizeRole).toSize(), QSize(1000, 100));
        // Sizes the page gave stay as given.
        QCOMPARE(cell("thumb/0.png", picturegrid::NaturalSizeRole).toSize(), QSize(160, 120));
        QVERIFY(!cell("fake.jpg", picturegrid::NaturalSizeRole).toSize().isValid());
        // Column 2 carries the failure text: non-empty for fake.jpg, empty for a picture read
        // without trouble.
        QVERIFY(!text("fake.jpg", 2).isEmpty());
        QVERIFY(text("large/0.jpg", 2).isEmpty());
        // Column 1 joins the type with the kind: Link reads "link" and Page reads "page picture".
        QCOMPARE(text("large/0.jpg", 1), QStringLiteral("jpg, link"));
        QCOMPARE(text("thumb/1.png", 1), QStringLiteral("png, page picture"));
        QCOMPARE(cell("large/0.jpg", Qt::ToolTipRole).toString(),
                 QString::fromStdString(m_site.url("/large/0.jpg")));
    }

    // Its size past the first bytes the header read takes: the thumbnail tells it.
    void aSizeTheHeaderCannotTellComesWithTheThumbnail() {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        // Two 40000-character text entries are saved ahead of the image data, pushing the marker
        // checked below far into the file.
        image.setText(QStringLiteral("a"), QString(40000, QLatin1Char('a')));
        image.setText(QStringLiteral("b"), QString(40000, QLatin1Char('b')));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPEG"));
        // Confirms the marker lies past the first 64 KiB before the test relies on that.
        QVERIFY(bytes.indexOf("\xff\xc0") > 64 * 1024);
        m_site.put("/late-header.jpg", "image/jpeg", bytes.toStdString());
        // No natural size is given, so the window has to find it on its own.
        m_window->showHarvest(QStringLiteral("page"), {{.address = m_site.url("/late-header.jpg"),
                                                        .kind = PictureKind::Link}});
        QTRY_VERIFY(allSizesRead());
        QTRY_COMPARE(cell("late-header.jpg", picturegrid::NaturalSizeRole).toSize(),
                     QSize(300, 200));
        // No failure text once the size came with the thumbnail.
        QCOMPARE(text("late-header.jpg", 2), QString());
    }

    // Each row sets the width and height bounds, type, typed text and order, then gives the names
    // expected in display order and the note expected beside the count.
    void theFiltersAndOrdersApplyAsTheyChange_data() {
        QTest::addColumn<int>("minWidth");
        QTest::addColumn<int>("minHeight");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("order");
        QTest::addColumn<Names>("shown");
        // Beside the count: fake.jpg, whose size cannot be read, left out by a size bound.
        QTest::addColumn<QString>("unjudged");
        const Names all{"thumb/0.png", "thumb/1.png", "large/0.jpg", "thumb/2.png",
                        "large/1.jpg", "wide.png",    "fake.jpg"};
        const QString fakeLeftOut = QStringLiteral("1 of unknown size left out");
        QTest::newRow("nothing") << 0 << 0 << "Any"
                                 << ""
                                 << "Page order" << all << "";
        // The thumbs are 160 wide and fail 800; wide.png at 1000 passes; fake.jpg has no size, so
        // the bound leaves it out and the note counts it.
        QTest::newRow("width at least 800")
            << 800 << 0 << "Any"
            << ""
            << "Page order" << Names{"large/0.jpg", "large/1.jpg", "wide.png"} << fakeLeftOut;
        // A height of 800 also drops wide.png, which is 100 high; large/1.jpg is 900 high and
        // stays.
        QTest::newRow("both bounds")
            << 800 << 800 << "Any"
            << ""
            << "Page order" << Names{"large/0.jpg", "large/1.jpg"} << fakeLeftOut;
        QTest::newRow("type") << 0 << 0 << "png"
                              << ""
                              << "Page order"
                              << Names{"thumb/0.png", "thumb/1.png", "thumb/2.png", "wide.png"}
                              << "";
        // "LARGE" matches the "large/" paths, so the text filter ignores case.
        QTest::newRow("text") << 0 << 0 << "Any"
                              << "LARGE"
                              << "Page order" << Names{"large/0.jpg", "large/1.jpg"} << "";
        // Area order, largest first: 1600 x 1200 = 1,920,000, 1200 x 900 = 1,080,000, 1000 x 100 =
        // 100,000; a width of 200 drops the 160-wide thumbs and fake.jpg.
        QTest::newRow("by area") << 200 << 0 << "Any"
                                 << ""
                                 << "Area" << Names{"large/0.jpg", "large/1.jpg", "wide.png"}
                                 << fakeLeftOut;
        // With no size bound fake.jpg stays in and, its area unknown, sorts after the known ones;
        // the note stays empty as no bound left it out.
        QTest::newRow("unknown last")
            << 0 << 0 << "jpg"
            << ""
            << "Area" << Names{"large/0.jpg", "large/1.jpg", "fake.jpg"} << "";
        // The png type already drops fake.jpg, so the size bound has nothing of unknown size to
        // leave out and the note stays empty.
        QTest::newRow("a bound and a type leaving it out")
            << 800 << 0 << "png"
            << ""
            << "Page order" << Names{"wide.png"} << "";
    }

    void theFiltersAndOrdersApplyAsTheyChange() {
        QFETCH(int, minWidth);
        QFETCH(int, minHeight);
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(QString, order);
        QFETCH(Names, shown);
        QFETCH(QString, unjudged);
        showHarvest();
        control<QSpinBox>("minWidthBox")->setValue(minWidth);
        control<QSpinBox>("minHeightBox")->setValue(minHeight);
        control<QComboBox>("typeBox")->setCurrentText(type);
        auto* address = control<QLineEdit>("addressFilter");
        address->setFocus();
        // Typed key by key into the focused field, so the filter reacts to edits as a user makes
        // them.
        QTest::keyClicks(address, text);
        control<QComboBox>("orderBox")->setCurrentText(order);
        QCOMPARE(shownNames(), shown);
        QCOMPARE(count(), QStringLiteral("%1 of 7 pictures").arg(shown.size()));
        QCOMPARE(control<QLabel>("unjudgedCount")->text(), unjudged);
    }

    // A size that arrives after the filter was set lets its picture in.
    void aSizeThatArrivesLaterMeetsTheFilterSetBefore() {
        // The bound is set before any harvest; at first no row has a known width of 1100 or more,
        // and rows join as sizes are read: 1600 and 1200 pass, wide.png's 1000 does not.
        control<QSpinBox>("minWidthBox")->setValue(1100);
        m_window->showHarvest(QStringLiteral("page"), harvest());
        QCOMPARE(shownNames(), Names{});
        QTRY_COMPARE(shownNames(), (Names{"large/0.jpg", "large/1.jpg"}));
    }

    void picturesAreChosenWithTheMouseAndTheKeys() {
        showHarvest();
        auto& grid = m_window->grid();
        // Clicks the centre of a row's cell on the viewport, with optional modifier keys.
        const auto click = [&](int row, Qt::KeyboardModifiers keys = {}) {
            const QRect rect = grid.visualRect(m_window->model().index(row, 0));
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, keys, rect.center());
        };
        // Nothing chosen: the actions take every picture shown.
        QCOMPARE(m_window->chosenAddresses().size(), 7u);
        click(1);
        QCOMPARE(chosenNames(), Names{"thumb/1.png"});
        // Shift extends from the last click on row 1 through row 3; Control then adds row 5 alone.
        click(3, Qt::ShiftModifier);
        QCOMPARE(chosenNames(), (Names{"thumb/1.png", "large/0.jpg", "thumb/2.png"}));
        click(5, Qt::ControlModifier);
        QCOMPARE(chosenNames(), (Names{"thumb/1.png", "large/0.jpg", "thumb/2.png", "wide.png"}));
        // Control on a chosen row takes it out again.
        click(2, Qt::ControlModifier);
        QCOMPARE(chosenNames(), (Names{"thumb/1.png", "thumb/2.png", "wide.png"}));
        grid.setFocus();
        QTest::keySequence(&grid, QKeySequence::SelectAll);
        QCOMPARE(m_window->chosenAddresses().size(), 7u);
        // The choice stays through sizes that reorder the rows.
        click(4);
        control<QComboBox>("orderBox")->setCurrentText(QStringLiteral("Area"));
        QCOMPARE(chosenNames(), Names{"large/1.jpg"});
    }

    void enterShowsThePictureLargeAndTheArrowsStep() {
        showHarvest();
        auto& grid = m_window->grid();
        grid.setFocus();
        // Row 2 in page order is large/0.jpg, the picture Enter is expected to open.
        grid.setCurrentIndex(m_window->model().index(2, 0));
        QTest::keyClick(&grid, Qt::Key_Return);
        auto* viewer = m_window->findChild<ui::PictureViewer*>();
        QVERIFY(viewer != nullptr);
        QTRY_VERIFY(viewer->isVisible());
        QTRY_VERIFY(!viewedPicture()->pixmap().isNull());
        QCOMPARE(viewer->currentAddress(), QString::fromStdString(m_site.url("/large/0.jpg")));
        // Decoded at the size shown, not whole.
        QVERIFY(viewedPicture()->pixmap().width() <=
                viewedPicture()->width() * viewedPicture()->devicePixelRatioF());

        QSignalSpy shown(viewer, &ui::PictureViewer::pictureShown);
        // End jumps to the last picture, fake.jpg, which is shown as a message instead of a
        // pixmap; Left then steps back to wide.png.
        QTest::keyClick(viewer, Qt::Key_End);
        QVERIFY(shown.wait());
        QCOMPARE(viewer->currentAddress(), QString::fromStdString(m_site.url("/fake.jpg")));
        QVERIFY(viewedPicture()->pixmap().isNull());
        QVERIFY(viewedPicture()->text().startsWith(QStringLiteral("This is not a picture")));
        QTest::keyClick(viewer, Qt::Key_Left);
        QVERIFY(shown.wait());
        QCOMPARE(viewer->currentAddress(), QString::fromStdString(m_site.url("/wide.png")));
        QTest::keyClick(viewer, Qt::Key_Escape);
        QVERIFY(!viewer->isVisible());
    }

    void downloadSavesTheChosenIntoTheFolderNothingReplaced() {
        showHarvest();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // A file of the same name is kept; the picture gets a numbered name.
        QFile existing(folder.filePath(QStringLiteral("0.jpg")));
        QVERIFY(existing.open(QIODevice::WriteOnly) && existing.write("kept") == 4);
        existing.close();
        // Only large/0.jpg and large/1.jpg pass 1100, and with nothing chosen both are downloaded;
        // the existing 0.jpg stays, so the folder ends with three files.
        control<QSpinBox>("minWidthBox")->setValue(1100);
        // Answers the folder choice ahead of time, so the click saves without waiting on a dialog.
        setNextPickedFolder(folder.path());
        QSignalSpy done(&m_window->actions(), &ui::PickerActions::downloaded);
        control<QPushButton>("downloadButton")->click();
        QVERIFY(done.wait(30000));

        QDir saved(folder.path());
        const QStringList names = saved.entryList(QDir::Files, QDir::Name);
        QCOMPARE(names.size(), 3);
        QVERIFY(names.contains(QStringLiteral("0.jpg")) && names.contains(QStringLiteral("1.jpg")));
        QCOMPARE(readAll(folder.filePath(QStringLiteral("0.jpg"))), QByteArray("kept"));
        // Needs at least one character between the leading 0 and .jpg, so it finds the numbered
        // copy and never 0.jpg itself.
        const QString numbered =
            names.filter(QRegularExpression(QStringLiteral("^0.+\\.jpg$"))).value(0);
        QVERIFY2(!numbered.isEmpty(), qPrintable(names.join(' ')));
        QCOMPARE(readAll(folder.filePath(numbered)),
                 QByteArray::fromStdString(test::pictureOfDimensions(1600, 1200, "JPEG")));
        QCOMPARE(m_albums->messages.shown.size(), 1u);
        // The single message is expected to mention the two saved pictures.
        QVERIFY(m_albums->messages.shown[0].text.find("2") != std::string::npos);
        // The next download starts in this folder.
        QCOMPARE(UserSettings().pickedPicturesFolder(), folder.path());
    }

    void addToAlbumStoresEachOnceAndCountsWhatWasThere() {
        showHarvest();
        const albumdb::AlbumStore store(*m_albums->state.database);
        const auto created = store.createAlbum("Holiday", albumdb::AlbumKind::Picture);
        QVERIFY(created.ok());
        // The chooser will answer this album when the button is clicked.
        m_chosenAlbum = albumdb::Album{created->id, "Holiday"};
        control<QSpinBox>("minWidthBox")->setValue(1100);
        control<QPushButton>("addToAlbumButton")->click();
        const std::vector<std::string> large{m_site.url("/large/0.jpg"),
                                             m_site.url("/large/1.jpg")};
        QCOMPARE(*store.albumUrls(created->id), large);
        QCOMPARE(lastMessage(), std::string("2 pictures added to \"Holiday\"."));

        control<QSpinBox>("minWidthBox")->setValue(0);
        // With the bound cleared, row 0 is thumb/0.png (new) and row 2 is large/0.jpg (already
        // stored), giving one added and one already there.
        m_window->grid().selectionModel()->select(m_window->model().index(0, 0),
                                                  QItemSelectionModel::Select);
        m_window->grid().selectionModel()->select(m_window->model().index(2, 0),
                                                  QItemSelectionModel::Select);
        control<QPushButton>("addToAlbumButton")->click();
        QCOMPARE(store.albumUrls(created->id)->size(), 3u);
        QCOMPARE(lastMessage(),
                 std::string("1 picture added to \"Holiday\". 1 picture was there already."));
        // The pages table is expected to hold three rows of type 'I', matching the album's three
        // addresses.
        QCOMPARE(m_albums->count("SELECT count(*) FROM FvPages WHERE Page_Type = 'I'"), 3);

        // Cancel in the chooser adds nothing and says nothing.
        m_chosenAlbum = albumdb::Album{};
        control<QPushButton>("addToAlbumButton")->click();
        QCOMPARE(store.albumUrls(created->id)->size(), 3u);
        QCOMPARE(m_albums->messages.shown.size(), 2u);
    }

    void addToSlideShowSkipsWhatItHoldsAndCopyAddressesTakesTheChosen() {
        showHarvest();
        const albumdb::AlbumStore store(*m_albums->state.database);
        // wide.png is in the slide show beforehand, so of the three shown only two are added.
        QVERIFY(store.addImageToList(m_site.url("/wide.png")).ok());
        control<QSpinBox>("minWidthBox")->setValue(1000);
        QCOMPARE(shownNames(), (Names{"large/0.jpg", "large/1.jpg", "wide.png"}));
        control<QPushButton>("addToSlideShowButton")->click();
        QCOMPARE(store.imageList()->size(), 3u);
        QCOMPARE(lastMessage(), std::string("2 pictures added to the slide show. 1 picture was "
                                            "there already."));

        // With nothing chosen the shown addresses are copied, one per line, in display order.
        control<QPushButton>("copyAddressesButton")->click();
        QCOMPARE(QApplication::clipboard()->text(),
                 QString::fromStdString(m_site.url("/large/0.jpg") + "\n" +
                                        m_site.url("/large/1.jpg") + "\n" +
                                        m_site.url("/wide.png")));
    }

    // Addresses a hostile page could hold: shown as text, never run, never saved outside the
    // folder chosen, each failure on its picture.
    void hostileAddressesAreHarmless() {
        // One address carries quotes and markup characters, another encoded slashes pointing above
        // the site's root, and the last a line break.
        const std::string quoted = m_site.url("/q\"uo'te<b>.png");
        const std::string escaping = m_site.url("/..%2F..%2Fescaped.png");
        const std::vector<HarvestedPicture> hostile = {
            {.address = "javascript:alert(1)", .kind = PictureKind::Link},
            {.address = quoted, .kind = PictureKind::Lazy, .type = "png"},
            {.address = escaping, .kind = PictureKind::Page, .type = "png"},
            {.address = "data:image/png;base64," +
                        QByteArray::fromStdString(test::pictureOfDimensions(30, 20))
                            .toBase64()
                            .toStdString(),
             .kind = PictureKind::Page,
             .type = "png"},
            {.address = m_site.url("/line\nbreak.png"), .kind = PictureKind::Background},
        };
        m_site.put("/q\"uo'te<b>.png", "image/png", test::pictureOfDimensions(50, 40));
        m_site.put("/../../escaped.png", "image/png", test::pictureOfDimensions(50, 40));
        // The page title carries markup too, and all five rows must still be counted.
        m_window->showHarvest(QStringLiteral("<b>page</b>"), hostile);
        QTRY_VERIFY(allSizesRead());
        QCOMPARE(count(), QStringLiteral("5 of 5 pictures"));
        // Row 0 is the javascript address; its column 2 is expected to hold a failure text.
        QVERIFY(!m_window->model().index(0, 2).data().toString().isEmpty());
        // Row 3 is the data address; its 30 x 20 size is read from the address itself.
        QCOMPARE(
            m_window->model().data(m_window->model().index(3, 0), picturegrid::NaturalSizeRole),
            QVariant(QSize(30, 20)));

        // The chosen folder sits inside a parent temporary folder, so a file written beside it
        // would show up in the parent's listing, which must hold only "chosen".
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(folder));
        setNextPickedFolder(folder);
        QSignalSpy done(&m_window->actions(), &ui::PickerActions::downloaded);
        control<QPushButton>("downloadButton")->click();
        QVERIFY(done.wait(30000));
        QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 Names{"chosen"});
        QVERIFY(!QDir(folder).entryList(QDir::Files).isEmpty());
    }

private:
    // Seven pictures in page order: the thumbs carry sizes the page gave, the rest have none so
    // the window reads them, and fake.jpg is served as HTML.
    std::vector<HarvestedPicture> harvest() const {
        const auto picture = [this](const char* path, PictureKind kind,
                                    std::optional<PixelSize> natural, const char* type) {
            return HarvestedPicture{
                .address = m_site.url(path), .kind = kind, .natural = natural, .type = type};
        };
        return {picture("/thumb/0.png", PictureKind::Page, PixelSize{160, 120}, "png"),
                picture("/thumb/1.png", PictureKind::Page, PixelSize{160, 120}, "png"),
                picture("/large/0.jpg", PictureKind::Link, std::nullopt, "jpg"),
                picture("/thumb/2.png", PictureKind::Srcset, PixelSize{160, 120}, "png"),
                picture("/large/1.jpg", PictureKind::Lazy, std::nullopt, "jpg"),
                picture("/wide.png", PictureKind::Background, std::nullopt, "png"),
                picture("/fake.jpg", PictureKind::Page, std::nullopt, "jpg")};
    }

    // Waits for every size, then for the model's settle delay, so later checks see the rows in
    // their final order.
    void showHarvest() {
        m_window->showHarvest(QStringLiteral("page"), harvest());
        QTRY_VERIFY(allSizesRead());
        QTest::qWait(ui::HarvestModel::kSettleMs);
    }

    bool allSizesRead() const { return m_window->sizesRead(); }

    // qFatal ends the run at once when a named control is missing, instead of a null dereference
    // later.
    template <typename Widget> Widget* control(const char* name) {
        auto* found = m_window->findChild<Widget*>(QLatin1String(name));
        if (found == nullptr)
            qFatal("no control %s", name);
        return found;
    }

    QString count() { return control<QLabel>("pictureCount")->text(); }

    // Strips the site's root address, leaving names such as "large/0.jpg".
    QString nameOf(const QString& address) const {
        return address.mid(int(m_site.url("/").size()));
    }

    Names shownNames() const {
        Names names;
        const auto& model = m_window->model();
        for (int row = 0; row < model.rowCount(); ++row)
            names << nameOf(model.data(model.index(row, 0), picturegrid::AddressRole).toString());
        return names;
    }

    Names chosenNames() const {
        Names names;
        for (const auto& address : m_window->chosenAddresses())
            names << nameOf(QString::fromStdString(address));
        return names;
    }

    // A name not shown gives -1, hence an invalid index and empty data from cell() and text().
    int rowOf(const QString& name) const { return int(shownNames().indexOf(name)); }

    QVariant cell(const QString& name, int role) const {
        return m_window->model().data(m_window->model().index(rowOf(name), 0), role);
    }

    QString text(const QString& name, int column) const {
        return m_window->model().index(rowOf(name), column).data().toString();
    }

    QLabel* viewedPicture() {
        return m_window->findChild<QLabel*>(QStringLiteral("viewedPicture"));
    }

    std::string lastMessage() const {
        return m_albums->messages.shown.empty() ? std::string()
                                                : m_albums->messages.shown.back().text;
    }

    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_config;
    test::LoopbackSite m_site;
    std::optional<test::AlbumTestState> m_albums;
    std::optional<albumdb::Album> m_chosenAlbum;
    // Declared last, so it is destroyed before the album state it was built on.
    std::unique_ptr<PicturePickerWindow> m_window;
};

} // namespace

QTEST_MAIN(PicturePickerWindowTest)
#include "PicturePickerWindowTest.moc"
