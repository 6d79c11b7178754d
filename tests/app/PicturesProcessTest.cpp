// `--pictures` as scripts run it: the real executable, the page loaded out of sight, no display.
#include "support/LoopbackSite.h"
#include "support/PictureInFormat.h"
#include "support/PictureOfDimensions.h"
#include "support/Process.h"
#include "support/TempProgramFolder.h"

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

using namespace brisklet;

namespace {

class PicturesProcessTest : public ::testing::Test {
protected:
    // Makes one QGuiApplication for the suite if none exists. argc and argv are static because Qt
    // requires them to outlive the application object.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "PicturesProcessTest";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QGuiApplication(argc, argv);
    }

    // Each test gets its own program folder, config, home and download folder, so no user file is
    // read or written.
    PicturesProcessTest() {
        folder.installBuiltProgram();
        const auto config = folder.path() / "config";
        std::filesystem::create_directories(config);
        // No browser answers there: the page is loaded out of sight.
        std::ofstream(config / "Quillfen.conf")
            << "[Brisklet]\nRemoteDebuggingEndpoint=http://127.0.0.1:1\n";
        options.environment["XDG_CONFIG_HOME"] = config.string();
        options.environment["XDG_RUNTIME_DIR"] = folder.path().string();
        options.environment["HOME"] = folder.path().string();
        // Turns off the Chromium sandbox of Qt WebEngine in the child process.
        options.environment["QTWEBENGINE_DISABLE_SANDBOX"] = "1";
        std::filesystem::create_directories(saved);
    }

    test::ProcessResult run(const std::vector<std::string>& arguments) {
        return test::runProcess(folder.executable(), arguments, options);
    }

    // Takes file names only, in a set, so results compare regardless of directory order.
    std::set<std::string> savedNames() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(saved))
            names.insert(entry.path().filename().string());
        return names;
    }

    test::TempProgramFolder folder;
    test::ProcessOptions options;
    test::LoopbackSite site;
    // Declared after folder, so folder exists when this path is built from it, members being
    // initialized in declaration order.
    std::filesystem::path saved = folder.path() / "saved";
};

// Three 160×120 thumbnails link to 1600×1200 pictures, and a 10×10 placeholder names lazy.png of
// 1000×800 in data-src below a 5000 px spacer. narrow.png is 700 wide. With --min-width 800, the
// three large pictures and lazy.png pass; the thumbnails, the placeholder and narrow.png fall
// below the bound.
TEST_F(PicturesProcessTest, SavesExactlyTheLargePicturesBehindThePagesThumbnails) {
    std::string page = "<html><body>";
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        site.put("/g/thumb" + n + ".png", "image/png", test::pictureOfDimensions(160, 120));
        site.put("/g/large" + n + ".png", "image/png", test::pictureOfDimensions(1600, 1200));
        page += "<a href=\"large" + n + ".png\"><img src=\"thumb" + n + ".png\"></a>";
    }
    site.put("/g/placeholder.png", "image/png", test::pictureOfDimensions(10, 10));
    site.put("/g/lazy.png", "image/png", test::pictureOfDimensions(1000, 800));
    site.put("/g/narrow.png", "image/png", test::pictureOfDimensions(700, 2000));
    page += "<div style=\"height:5000px\"></div><img src=\"placeholder.png\" data-src=\"lazy.png\">"
            "<a href=\"narrow.png\">narrow</a></body></html>";
    site.put("/g/index.html", "text/html", page);

    // --download names the folder the passing pictures are written to.
    const auto result = run({"--pictures", site.url("/g/index.html"), "--min-width", "800",
                             "--download", saved.string()});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(savedNames(),
              (std::set<std::string>{"large1.png", "large2.png", "large3.png", "lazy.png"}));
}

// Sizes come from the pictures' headers in every format; one no header gives is never dropped
// unsaid.
TEST_F(PicturesProcessTest, KeepsALargeWebpAndSaysHowManyItCouldNotJudge) {
    // The 1600-wide picture passes the bound of 800 and the 200-wide one does not. broken.webp is
    // no picture and gone.webp is never put on the site, so two sizes cannot be read and the
    // message counts 2.
    site.put("/f/large.webp", "image/webp", test::pictureInFormat("WEBP", 1600, 1200));
    site.put("/f/small.webp", "image/webp", test::pictureInFormat("WEBP", 200, 150));
    site.put("/f/broken.webp", "image/webp", "not a picture at all");
    site.put("/f/index.html", "text/html",
             "<html><body><a href=\"large.webp\">l</a><a href=\"small.webp\">s</a>"
             "<a href=\"broken.webp\">b</a><a href=\"gone.webp\">g</a></body></html>");

    const auto result = run({"--pictures", site.url("/f/index.html"), "--min-width", "800",
                             "--download", saved.string()});

    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(savedNames(), std::set<std::string>{"large.webp"});
    EXPECT_NE(result.standardError.find("Brisklet: 2 pictures whose size could not be read were "
                                        "left out; run without --min-width and --min-height to "
                                        "list them."),
              std::string::npos)
        << result.standardError;
}

TEST_F(PicturesProcessTest, FailuresEndWithStatusOneAndSayWhy) {
    site.put("/broken.html", "text/html", "<a href=\"gone.png\">x</a>");
    // Each case gives the arguments, the expected exit status and a text that standard error must
    // contain. An empty text only requires the status.
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    } cases[] = {
        {{"--pictures", "javascript:alert(1)"}, 1, "Only http, https and file pages"},
        {{"--pictures", site.url("/broken.html"), "--download", saved.string()}, 1, ""},
        {{"--pictures", site.url("/broken.html"), "--download", (saved / "none").string()},
         1,
         "does not exist"},
        {{"--pictures", site.url("/broken.html"), "--min-width", "wide"},
         2,
         "--min-width takes a number of pixels"},
    };
    // A javascript page, a page whose only link is missing and a missing download folder end with
    // 1; a width that is no number ends with 2.
    for (const auto& each : cases) {
        const auto result = run(each.arguments);
        EXPECT_EQ(result.exitCode, each.status) << each.arguments[1];
        EXPECT_NE(result.standardError.find(each.says), std::string::npos) << result.standardError;
    }
    // No case may leave a file in the download folder.
    EXPECT_TRUE(savedNames().empty()) << "nothing saved of a picture that is not there";
}

} // namespace
