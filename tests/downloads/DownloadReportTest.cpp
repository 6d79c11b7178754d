/*
 * Tests the messages shown when a download run ends or a wait for a page fails. The helpers build
 * results whose address and file name come from one number. A saved result has a file name, a
 * failed one a reason, and a cancelled one neither. Every finished message is expected with the
 * given title, an exclamation icon and an OK button.
 */
#include "downloads/DownloadReport.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

DownloadResult saved(int i) {
    return {"http://h/" + std::to_string(i) + ".jpg", DownloadState::Saved,
            std::to_string(i) + ".jpg", ""};
}

DownloadResult failed(int i, const std::string& why = "404 Not Found") {
    return {"http://h/" + std::to_string(i) + ".jpg", DownloadState::Failed, "", why};
}

DownloadResult cancelled(int i) {
    return {"http://h/" + std::to_string(i) + ".jpg", DownloadState::Cancelled, "", ""};
}

TEST(DownloadFinishedMessage, CountsOnlyWhatWasSaved) {
    struct Case {
        std::vector<DownloadResult> results;
        std::string text;
    };
    // Saved results are counted, and failures are listed with their reasons after a blank line.
    // Cancelled results only add a closing count. No results at all gives a message of its own.
    const std::vector<Case> cases{
        {{}, "No Images are found."},
        {{saved(1)}, "1 Image(s) are downloaded successfully."},
        {{saved(1), saved(2), saved(3), saved(4)}, "4 Image(s) are downloaded successfully."},
        {{saved(1), failed(2), saved(3), failed(4, "connection refused")},
         "2 Image(s) are downloaded successfully.\n\n2 Image(s) could not be downloaded:\n"
         "http://h/2.jpg (404 Not Found)\nhttp://h/4.jpg (connection refused)"},
        {{failed(1)},
         "0 Image(s) are downloaded successfully.\n\n1 Image(s) could not be downloaded:\n"
         "http://h/1.jpg (404 Not Found)"},
        {{saved(1), failed(2), cancelled(3), cancelled(4)},
         "1 Image(s) are downloaded successfully.\n\n1 Image(s) could not be downloaded:\n"
         "http://h/2.jpg (404 Not Found)\n\nThe download was cancelled: 2 Image(s) were not "
         "downloaded."},
    };
    for (const Case& c : cases) {
        const Message message = downloadFinishedMessage(c.results, "Orvetta");
        EXPECT_EQ(message,
                  (Message{c.text, "Orvetta", MessageIcon::Exclamation, MessageButtons::Ok}));
    }
}

TEST(DownloadFinishedMessage, SumsUpALongListOfFailures) {
    std::vector<DownloadResult> results;
    for (int i = 0; i < 25; ++i)
        results.push_back(failed(i));
    const std::string text = downloadFinishedMessage(results, "Orvetta").text;
    EXPECT_NE(text.find("25 Image(s) could not be downloaded:"), std::string::npos);
    // The list stops after ten addresses, 0 to 9, and the other 15 of the 25 are only counted.
    EXPECT_NE(text.find("http://h/9.jpg (404 Not Found)\n... and 15 more."), std::string::npos);
    EXPECT_EQ(text.find("http://h/10.jpg"), std::string::npos);
}

TEST(DownloadFinishedMessage, WaitsThatEndWithoutAPageSayNothingWasDownloaded) {
    // Both ways a wait can end without a page say that nothing was downloaded, under the given
    // title.
    for (const Message& message :
         {pageNotLoadedMessage("Orvetta"), pageNotReadMessage("It broke.", "Orvetta")}) {
        EXPECT_NE(message.text.find("no images were downloaded"), std::string::npos)
            << message.text;
        EXPECT_EQ(message.title, "Orvetta");
        EXPECT_EQ(message.icon, MessageIcon::Exclamation);
    }
}

} // namespace
