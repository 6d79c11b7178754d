// The main window comes from a module beside the executable, so that only it loads the web
// engine: a broken module would only show when a user opens the window, a web engine linked
// into the executable would slow every context-menu start.
#include "ui/mainwindow/MainWindowModule.h"

#include <QLibrary>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

TEST(MainWindowModule, LoadsFromTheProgramFolderWithItsEntry) {
    QLibrary library(QStringLiteral(BRISKLET_PROGRAM_DIR "/") +
                     QLatin1String(brisklet::kMainWindowModuleFile));
    EXPECT_NE(library.resolve(brisklet::kMainWindowModuleEntry), nullptr)
        << library.errorString().toStdString();
}

TEST(MainWindowModule, TheExecutableDoesNotLinkTheWebEngine) {
    std::ifstream executable(BRISKLET_PROGRAM_DIR "/brisklet", std::ios::binary);
    ASSERT_TRUE(executable);
    const std::string bytes{std::istreambuf_iterator<char>(executable), {}};
    // A linked library is named in the executable's list of needed libraries.
    EXPECT_NE(bytes.find("libQt6Core.so"), std::string::npos);
    EXPECT_EQ(bytes.find("libQt6WebEngine"), std::string::npos);
}

} // namespace
