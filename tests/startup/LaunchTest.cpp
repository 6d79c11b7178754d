#include "startup/Launch.h"

#include "albumdb/AlbumStore.h"
#include "startup/AppState.h"
#include "startup/Desktop.h"
#include "support/RecordingMessageService.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

class FakeDesktop final : public Desktop {
public:
    MessageService& messages() override { return recorder; }
    std::string defaultWebSiteUrl() override { return "http://127.0.0.1:1/Quillfen"; }
    void saveWebSiteUrl(const std::string& url) override { savedUrl = url; }
    int showMainWindow(AppState& state) override {
        opened = "main window";
        pageUrl = state.pageUrl;
        return 0;
    }
    int showAddImageDialog(AppState& state) override {
        opened = "add dialog";
        pageUrl = state.pageUrl;
        return 0;
    }

    test::RecordingMessageService recorder;
    std::string savedUrl;
    std::string opened;
    std::string pageUrl;
};

class LaunchTest : public ::testing::Test {
protected:
    std::vector<std::string> imageList() {
        auto db = albumdb::Database::open(folder.database());
        return *albumdb::AlbumStore(*db).imageList();
    }

    test::TempProgramFolder folder;
    FakeDesktop desktop;
};

TEST_F(LaunchTest, EachModeOpensItsWindowWithItsAddress) {
    struct Case {
        const char* command;
        const char* opened;
        const char* pageUrl;
    } cases[] = {{"", "main window", ""},
                 {"http://host/p.html IV", "main window", "host/p.html"},
                 {"http://host/a.jpg FA", "add dialog", "http://host/a.jpg"},
                 {"http://host/a.jpg fa", "", ""}};
    for (const auto& c : cases) {
        FakeDesktop fresh;
        EXPECT_EQ(launch(c.command, folder.path(), fresh), 0) << c.command;
        EXPECT_EQ(fresh.opened, c.opened) << c.command;
        EXPECT_EQ(fresh.pageUrl, c.pageUrl) << c.command;
        EXPECT_EQ(fresh.savedUrl, "http://127.0.0.1:1/Quillfen") << c.command;
        EXPECT_TRUE(fresh.recorder.shown.empty()) << c.command;
    }
    EXPECT_TRUE(imageList().empty());
}

TEST_F(LaunchTest, CollectsOnceThenSaysItIsAlreadyAdded) {
    EXPECT_EQ(launch("http://host/a'b.jpg AI", folder.path(), desktop), 0);
    EXPECT_TRUE(desktop.recorder.shown.empty());
    EXPECT_EQ(launch("  http://host/a'b.jpg  AI", folder.path(), desktop), 0);
    ASSERT_EQ(desktop.recorder.shown.size(), 1u);
    EXPECT_EQ(desktop.recorder.shown[0],
              (Message{"This Image is already added.", "Add Html Page", MessageIcon::Exclamation}));
    EXPECT_EQ(imageList(), std::vector<std::string>{"http://host/a'b.jpg"});
}

TEST_F(LaunchTest, BareModeIsReportedUnderTheApplicationTitle) {
    EXPECT_NE(launch("IV", folder.path(), desktop), 0);
    ASSERT_EQ(desktop.recorder.shown.size(), 1u);
    EXPECT_EQ(desktop.recorder.shown[0].title, "Brisklet");
    EXPECT_EQ(desktop.recorder.shown[0].icon, MessageIcon::None);
    EXPECT_TRUE(desktop.opened.empty());
}

TEST_F(LaunchTest, MissingDatabaseEndsEveryModeWithAMessage) {
    std::filesystem::remove(folder.database());
    for (const char* command : {"", "http://host/a.jpg AI", "http://host/a.jpg FA", "x"}) {
        FakeDesktop fresh;
        EXPECT_NE(launch(command, folder.path(), fresh), 0);
        ASSERT_EQ(fresh.recorder.shown.size(), 1u);
        EXPECT_EQ(fresh.recorder.shown[0].title, "Brisklet");
        EXPECT_NE(fresh.recorder.shown[0].text.find("DADIRidu.mdb\" is missing"),
                  std::string::npos);
        EXPECT_TRUE(fresh.opened.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(folder.database()));
}

} // namespace
