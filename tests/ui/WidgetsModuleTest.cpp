// The executable finds its windows in the module beside it; a broken build of the module
// would only show when a user first needs a message box.
#include "ui/WidgetsModule.h"

#include <QLibrary>
#include <gtest/gtest.h>

namespace {

TEST(WidgetsModule, LoadsFromTheProgramFolderAndOffersItsServices) {
    QLibrary library(QStringLiteral(BRISKLET_PROGRAM_DIR "/brisklet-widgets.so"));
    const auto entry = reinterpret_cast<brisklet::WidgetsModuleEntry>(
        library.resolve(brisklet::kWidgetsModuleEntry));
    ASSERT_NE(entry, nullptr) << library.errorString().toStdString();
    brisklet::WidgetsModule* module = entry();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(&module->messages(), &entry()->messages());
}

} // namespace
