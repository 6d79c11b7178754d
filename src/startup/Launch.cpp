/*
 * Runs one start of the program. It parses the command, takes the page snapshot file if one is
 * named, prepares the data folder and opens the album database in it. It then records the gallery
 * address and hands an AppState to the desktop for the chosen mode. Each step that fails ends the
 * run through reportStartupError(), which shows the error and answers exit status 1.
 */
#include "Launch.h"

#include "AppState.h"
#include "CommandLine.h"
#include "Desktop.h"
#include "ImageList.h"
#include "PageSnapshotFile.h"
#include "common/Application.h"

#include <optional>
#include <string>

namespace brisklet {
namespace {

// The page view's snapshot, when the command line names one.
Result<std::optional<std::string>> takePageSnapshot(const ProgramArguments& arguments,
                                                    LaunchMode mode) {
    // With no snapshot option this succeeds with an empty optional, so every mode can go on.
    if (!arguments.pageSnapshotFile)
        return std::optional<std::string>();
    // The refusal comes before the file is opened, so a misplaced option leaves the file where it
    // is.
    if (mode != LaunchMode::PageView)
        return Error{kInvalidArgument, "The option " + std::string(kPageSnapshotOption) +
                                           " goes only with a page view (\"IV\")."};
    auto snapshot = takePageSnapshotFile(*arguments.pageSnapshotFile);
    if (!snapshot)
        return snapshot.error();
    return std::optional<std::string>(std::move(*snapshot));
}

} // namespace

int reportStartupError(Desktop& desktop, const Error& error) {
    desktop.messages().show({error.description, std::string(kApplicationTitle)});
    return 1;
}

int launch(const ProgramArguments& arguments, const std::filesystem::path& programFolder,
           Desktop& desktop) {
    // Probes the effective ids' rights to the program folder once, then runs the full launch.
    return launch(arguments, programFolder, programFolderAccess(programFolder), desktop);
}

int launch(const ProgramArguments& arguments, const std::filesystem::path& programFolder,
           ProgramFolderAccess access, Desktop& desktop) {
    auto launch = parseCommandLine(arguments.command);
    if (!launch)
        return reportStartupError(desktop, launch.error());
    auto pageSnapshot = takePageSnapshot(arguments, launch->mode);
    if (!pageSnapshot)
        return reportStartupError(desktop, pageSnapshot.error());

    // Parsing and the snapshot come first, so a refused command line makes no folder and opens no
    // database.
    auto dataFolder = prepareDataFolder(programFolder, access);
    if (!dataFolder)
        return reportStartupError(desktop, dataFolder.error());
    AppState state;
    state.programFolder = programFolder;
    state.albumLog = *dataFolder / kAlbumLogFileName;

    auto connection = albumdb::Database::open(*dataFolder / kAlbumDatabaseFileName);
    if (!connection)
        return reportStartupError(desktop, connection.error());
    state.database.emplace(std::move(*connection));

    state.webSiteUrl = desktop.defaultWebSiteUrl();
    // The default address is saved on every run, replacing whatever the setting held.
    desktop.saveWebSiteUrl(state.webSiteUrl);
    state.pageUrl = launch->pageUrl;
    state.pageSnapshot = std::move(*pageSnapshot);

    if (launch->mode == LaunchMode::AddToImageList)
        return collectPageUrlIntoImageList(state, desktop);
    if (launch->mode == LaunchMode::AddToAlbum)
        return desktop.showAddImageDialog(state);
    // Any mode other than the two add modes, page view included, opens the main window.
    return desktop.showMainWindow(state);
}

// Reads the /proc link on Linux; the throwing read_symlink overload raises filesystem_error if the
// link cannot be read.
std::filesystem::path runningProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

} // namespace brisklet
