/*
 * Starts a run by opening the album database straight from the program folder and recording the
 * gallery address. Only then does it parse the command line and dispatch its mode to the desktop.
 * A failure to open the database or parse the command is shown and ends the run with status 1.
 */
#include "Main.h"

#include "AppState.h"
#include "CommandLine.h"
#include "Desktop.h"
#include "ImageList.h"

#include <string>

namespace brisklet {
namespace {

int reportStartupError(Desktop& desktop, const Error& error) {
    desktop.messages().show({error.description, std::string(kApplicationTitle)});
    return 1;
}

} // namespace

int Main(std::string_view command, const std::filesystem::path& programFolder, Desktop& desktop) {
    AppState state;
    state.programFolder = programFolder;

    // The database and the saved address come before parsing, so even a refused command line opens
    // the database and saves the address.
    auto connection = albumdb::Database::open(programFolder / kAlbumDatabaseFileName);
    if (!connection)
        return reportStartupError(desktop, connection.error());
    state.gConnection.emplace(std::move(*connection));

    state.gWebSiteUrl = desktop.defaultWebSiteUrl();
    desktop.saveWebSiteUrl(state.gWebSiteUrl);

    auto launch = parseCommandLine(command);
    if (!launch)
        return reportStartupError(desktop, launch.error());
    state.gPageUrl = launch->pageUrl;

    switch (launch->mode) {
    case LaunchMode::PlainStart:
        return desktop.showMainWindow(state, WindowModality::Modal);
    case LaunchMode::PageView:
        return desktop.showMainWindow(state, WindowModality::Modeless);
    case LaunchMode::AddToImageList:
        return collectPageUrlIntoImageList(state, desktop.messages());
    case LaunchMode::AddToAlbum:
        return desktop.showAddImageDialog(state);
    // An unrecognised mode shows nothing and ends with status 0.
    case LaunchMode::Unrecognised:
        break;
    }
    return 0;
}

std::filesystem::path runningProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

} // namespace brisklet
