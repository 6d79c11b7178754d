/*
 * Checks linkedPageAddress, which rebuilds a full URL from an address given without its scheme.
 * The expected results are: http is added and spaces are percent-encoded, an existing scheme is
 * kept, and a path naming an existing file, with or without its root, becomes a local file URL.
 */
#include "platform/LinkedPageAddress.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace brisklet;

namespace {

TEST(LinkedPageAddress, RestoresWhatTheCommandLineCut) {
    EXPECT_EQ(linkedPageAddress("host/dir/page.html"), QUrl("http://host/dir/page.html"));
    EXPECT_EQ(linkedPageAddress("https://host/a.html"), QUrl("https://host/a.html"));
    EXPECT_EQ(linkedPageAddress("127.0.0.1:8080/a b.html"),
              QUrl("http://127.0.0.1:8080/a%20b.html"));
    const auto file = std::filesystem::temp_directory_path() /
                      ("brisklet-linked-address-" + std::to_string(getpid()) + ".html");
    std::ofstream(file) << "<p>";
    EXPECT_EQ(linkedPageAddress(file.relative_path().string()),
              QUrl::fromLocalFile(QString::fromStdString(file.string())));
    EXPECT_EQ(linkedPageAddress(file.string()),
              QUrl::fromLocalFile(QString::fromStdString(file.string())));
    std::filesystem::remove(file);
}

} // namespace
