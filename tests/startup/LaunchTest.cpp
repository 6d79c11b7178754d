/*
 * Checks launch from end to end. It reads the command, prepares the data folder, opens the album
 * database and then works through a Desktop. FakeDesktop implements Desktop by recording which
 * window opened, the AppState fields it was given, the messages shown, the notifications and the
 * saved web-site address. Each test runs on a temporary program folder with its shipped database
 * and a temporary user data home, then reads the database back to see what was stored.
 */
#include "startup/Launch.h"

#include "albumdb/AlbumStore.h"
#include "startup/AppState.h"
#include "startup/Desktop.h"
#include "support/CaseName.h"
#include "support/RecordingMessageService.h"
#include "support/ScopedEnvironment.h"
#include "support/TempProgramFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>

using namespace brisklet;

namespace {

// An empty opened means no window was shown, and an empty savedUrl means saveWebSiteUrl was never
// called.
class FakeDesktop final : public Desktop {
public:
    MessageService& messages() override { return recorder; }
    std::string defaultWebSiteUrl() override { return "http://127.0.0.1:1/Quillfen"; }
    void saveWebSiteUrl(const std::string& url) override { savedUrl = url; }
    // Copies the AppState fields it is handed, so the test can still read them after launch
    // returns.
    int showMainWindow(AppState& state) override {
        opened = "main window";
        pageUrl = state.pageUrl;
        albumLog = state.albumLog;
        pageSnapshot = state.pageSnapshot;
        return 0;
    }
    int showAddImageDialog(AppState& state) override {
        opened = "add dialog";
        pageUrl = state.pageUrl;
        return 0;
    }
    void notify(const std::string& summary, const std::string& body) override {
        notifications.push_back({summary, body});
    }

    test::RecordingMessageService recorder;
    std::string savedUrl;
    std::string opened;
    std::string pageUrl;
    std::filesystem::path albumLog;
    std::vector<std::pair<std::string, std::string>> notifications;
    std::optional<std::string> pageSnapshot;
};

class LaunchTest : public ::testing::Test {
protected:
    // Only XDG_DATA_HOME is redirected, which puts the read-only user folder under the temporary
    // user's data/brisklet.
    LaunchTest() { environment.set("XDG_DATA_HOME", (user.path() / "data").string()); }

    std::vector<std::string> imageList(const std::filesystem::path& database) {
        auto db = albumdb::Database::open(database);
        return *albumdb::AlbumStore(*db).imageList();
    }
    std::vector<std::string> imageList() { return imageList(folder.database()); }

    std::filesystem::path userFolder() const { return user.path() / "data" / "brisklet"; }

    test::TempProgramFolder folder;
    test::TempProgramFolder user; // stands for the user's home
    test::ScopedEnvironment environment;
    FakeDesktop desktop;
};

// A new FakeDesktop per case keeps records from mixing. Every mode saves the default web-site
// address first. A blank command is a plain start, IV passes the page name, and FA passes the
// whole address. Nothing is collected, so the list stays empty.
TEST_F(LaunchTest, EachModeOpensItsWindowWithItsAddress) {
    struct Case {
        const char* command;
        const char* opened;
        const char* pageUrl;
    } cases[] = {{"", "main window", ""},
                 {"http://host/p.html IV", "main window", "host/p.html"},
                 {"http://host/a.jpg FA", "add dialog", "http://host/a.jpg"},
                 {"   ", "main window", ""}};
    for (const auto& c : cases) {
        FakeDesktop fresh;
        EXPECT_EQ(launch({c.command}, folder.path(), fresh), 0) << c.command;
        EXPECT_EQ(fresh.opened, c.opened) << c.command;
        EXPECT_EQ(fresh.pageUrl, c.pageUrl) << c.command;
        EXPECT_EQ(fresh.savedUrl, "http://127.0.0.1:1/Quillfen") << c.command;
        EXPECT_TRUE(fresh.recorder.shown.empty()) << c.command;
    }
    EXPECT_TRUE(imageList().empty());
}

// The quote in the address is stored as written. The second launch trims its blanks and finds the
// address already stored, so it shows the exclamation message and sends no second notification.
TEST_F(LaunchTest, CollectsOnceThenSaysItIsAlreadyAdded) {
    EXPECT_EQ(launch({"http://host/a'b.jpg AI"}, folder.path(), desktop), 0);
    EXPECT_TRUE(desktop.recorder.shown.empty());
    // Confirmed once stored, and only then.
    const std::vector<std::pair<std::string, std::string>> confirmed = {
        {"Added to the slide-show list", "http://host/a'b.jpg"}};
    EXPECT_EQ(desktop.notifications, confirmed);
    EXPECT_EQ(launch({"  http://host/a'b.jpg  AI"}, folder.path(), desktop), 0);
    EXPECT_EQ(desktop.notifications, confirmed);
    ASSERT_EQ(desktop.recorder.shown.size(), 1u);
    EXPECT_EQ(desktop.recorder.shown[0],
              (Message{"This Image is already added.", "Add Html Page", MessageIcon::Exclamation}));
    EXPECT_EQ(imageList(), std::vector<std::string>{"http://host/a'b.jpg"});
}

// A bare mode makes launch return non-zero after one message with the application title and no
// icon, and no window opens.
TEST_F(LaunchTest, BareModeIsReportedUnderTheApplicationTitle) {
    EXPECT_NE(launch({"IV"}, folder.path(), desktop), 0);
    ASSERT_EQ(desktop.recorder.shown.size(), 1u);
    EXPECT_EQ(desktop.recorder.shown[0].title, "Brisklet");
    EXPECT_EQ(desktop.recorder.shown[0].icon, MessageIcon::None);
    EXPECT_TRUE(desktop.opened.empty());
}

// Without an access argument, the temporary program folder behaves as writable: the database and
// the log stay in it, and no user data folder appears.
TEST_F(LaunchTest, WritableProgramFolderHoldsTheAlbumsAndTheLog) {
    EXPECT_EQ(launch({"http://host/a.jpg AI"}, folder.path(), desktop), 0);
    EXPECT_EQ(launch({""}, folder.path(), desktop), 0);
    EXPECT_EQ(imageList(), std::vector<std::string>{"http://host/a.jpg"});
    EXPECT_EQ(desktop.albumLog, folder.path() / "Show image log.txt");
    EXPECT_FALSE(std::filesystem::exists(user.path() / "data"));
}

// Two identical AI launches store the address once and show a single "already added" message. The
// plain start then hands the window the log path in the user folder.
TEST_F(LaunchTest, ReadOnlyProgramFolderKeepsTheAlbumsAndTheLogInTheUsersDataFolder) {
    const auto readOnly = ProgramFolderAccess::ReadOnly;
    EXPECT_EQ(launch({"http://host/a.jpg AI"}, folder.path(), readOnly, desktop), 0);
    EXPECT_EQ(launch({"http://host/a.jpg AI"}, folder.path(), readOnly, desktop), 0);
    EXPECT_EQ(launch({""}, folder.path(), readOnly, desktop), 0);
    ASSERT_EQ(desktop.recorder.shown.size(), 1u);
    EXPECT_EQ(desktop.recorder.shown[0].text, "This Image is already added.");
    EXPECT_EQ(imageList(userFolder() / "DADIRidu.mdb"),
              std::vector<std::string>{"http://host/a.jpg"});
    EXPECT_TRUE(imageList().empty()) << "the shipped database stays fresh";
    EXPECT_EQ(desktop.albumLog, userFolder() / "Show image log.txt");
}

class RefusedLaunchTest : public LaunchTest, public ::testing::WithParamInterface<const char*> {};

// A refused command is reported before anything else happens: no window, no saved address and no
// data folder. With a writable folder, the same command returns exactly 1 and stores nothing.
TEST_P(RefusedLaunchTest, SaysWhyFailsAndTouchesNothing) {
    EXPECT_NE(launch({GetParam()}, folder.path(), ProgramFolderAccess::ReadOnly, desktop), 0);
    ASSERT_EQ(desktop.recorder.shown.size(), 1u);
    EXPECT_EQ(desktop.recorder.shown[0].title, "Brisklet");
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_TRUE(desktop.savedUrl.empty());
    EXPECT_FALSE(std::filesystem::exists(user.path() / "data"));
    EXPECT_EQ(launch({GetParam()}, folder.path(), ProgramFolderAccess::Writable, desktop), 1);
    EXPECT_TRUE(imageList().empty());
}

INSTANTIATE_TEST_SUITE_P(CommandLines, RefusedLaunchTest,
                         ::testing::Values(" AI", "   FA", " IV", "IV", "http://h/page\xC3 AI",
                                           "http://h/a\r\nb.jpg AI", "http://h/a\tb.jpg FA",
                                           "http://h/\xE2\x80\xAEgnp.exe AI",
                                           "http://h/a\xE2\x80\xA8"
                                           "b.jpg FA",
                                           "hello world AI", "javascript:alert(1) AI",
                                           "ftp://x/y.jpg FA"),
                         [](const auto& info) { return test::caseName(info.index, info.param); });

// Every mode, including a plain start, stops with a message that names the missing database file,
// and launch does not create the file.
TEST_F(LaunchTest, MissingDatabaseEndsEveryModeWithAMessage) {
    std::filesystem::remove(folder.database());
    for (const char* command :
         {"", "http://host/a.jpg AI", "http://host/a.jpg FA", "http://host/p.html IV"}) {
        FakeDesktop fresh;
        EXPECT_NE(launch({command}, folder.path(), fresh), 0);
        ASSERT_EQ(fresh.recorder.shown.size(), 1u);
        EXPECT_EQ(fresh.recorder.shown[0].title, "Brisklet");
        EXPECT_NE(fresh.recorder.shown[0].text.find("DADIRidu.mdb\" is missing"),
                  std::string::npos);
        EXPECT_TRUE(fresh.opened.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(folder.database()));
}

// The page view from the browser extension: the page comes in a private file the host wrote.
class PageSnapshotLaunchTest : public LaunchTest {
protected:
    // The snapshot file is written first, then made readable and writable by its owner only.
    PageSnapshotLaunchTest() {
        std::ofstream(snapshot) << kSnapshot;
        std::filesystem::permissions(snapshot, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_write);
    }

    static constexpr const char* kSnapshot = R"({"url":"http://h/p.html","images":[]})";
    const std::filesystem::path snapshot = user.path() / "snapshot.json";
};

TEST_F(PageSnapshotLaunchTest, TheWindowGetsThePageAndTheFileIsRemoved) {
    // The second element of the argument list passes the snapshot file path. After the run, its
    // contents have reached the main window and the file itself has been removed.
    EXPECT_EQ(launch({"http://h/p.html IV", snapshot}, folder.path(), desktop), 0);
    EXPECT_EQ(desktop.opened, "main window");
    EXPECT_EQ(desktop.pageUrl, "h/p.html");
    EXPECT_EQ(desktop.pageSnapshot, std::optional<std::string>(kSnapshot));
    EXPECT_FALSE(std::filesystem::exists(snapshot));
    EXPECT_TRUE(desktop.recorder.shown.empty());
}

TEST_F(PageSnapshotLaunchTest, WithoutTheOptionThePageIsLeftToTheBrowser) {
    EXPECT_EQ(launch({"http://h/p.html IV"}, folder.path(), desktop), 0);
    EXPECT_EQ(desktop.opened, "main window");
    EXPECT_FALSE(desktop.pageSnapshot.has_value());
}

// Any mode other than IV, including a plain start, returns 1 with this message, opens no window
// and leaves the snapshot file where it is.
TEST_F(PageSnapshotLaunchTest, GoesOnlyWithThePageView) {
    for (const char* command : {"http://h/a.jpg AI", "http://h/a.jpg FA", "", "   "}) {
        FakeDesktop fresh;
        EXPECT_EQ(launch({command, snapshot}, folder.path(), fresh), 1) << command;
        ASSERT_EQ(fresh.recorder.shown.size(), 1u);
        EXPECT_EQ(fresh.recorder.shown[0].text,
                  "The option --snapshot goes only with a page view (\"IV\").");
        EXPECT_EQ(fresh.recorder.shown[0].title, "Brisklet");
        EXPECT_TRUE(fresh.opened.empty());
    }
    EXPECT_TRUE(std::filesystem::exists(snapshot));
    EXPECT_TRUE(imageList().empty());
}

// A symbolic link to the snapshot is refused with a message naming the link, and both the link and
// its target are left in place.
TEST_F(PageSnapshotLaunchTest, AFileThatIsRefusedEndsTheRunWithAMessage) {
    const auto link = user.path() / "link.json";
    std::filesystem::create_symlink(snapshot, link);
    EXPECT_EQ(launch({"http://h/p.html IV", link}, folder.path(), desktop), 1);
    ASSERT_EQ(desktop.recorder.shown.size(), 1u);
    EXPECT_EQ(desktop.recorder.shown[0].text,
              "Brisklet cannot show the page from \"" + link.string() + "\": it is a link.");
    EXPECT_EQ(desktop.recorder.shown[0].title, "Brisklet");
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::exists(snapshot));
}

} // namespace
