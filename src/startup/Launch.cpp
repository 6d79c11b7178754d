#include "Launch.h"

#include "AppState.h"
#include "CommandLine.h"
#include "Desktop.h"
#include "ImageList.h"
#include "common/Application.h"

#include <string>

namespace brisklet {
namespace {

int reportStartupError(Desktop& desktop, const Error& error) {
    desktop.messages().show({error.description, std::string(kApplicationTitle)});
    return 1;
}

} // namespace

int launch(std::string_view commandLine, const std::filesystem::path& programFolder,
           Desktop& desktop) {
    return launch(commandLine, programFolder, programFolderAccess(programFolder), desktop);
}

int launch(std::string_view commandLine, const std::filesystem::path& programFolder,
           ProgramFolderAccess access, Desktop& desktop) {
    auto launch = parseCommandLine(commandLine);
    if (!launch)
        return reportStartupError(desktop, launch.error());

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
    desktop.saveWebSiteUrl(state.webSiteUrl);
    state.pageUrl = launch->pageUrl;

    switch (launch->mode) {
    case LaunchMode::PlainStart:
        return desktop.showMainWindow(state);
    case LaunchMode::PageView:
        return desktop.showMainWindow(state);
    case LaunchMode::AddToImageList:
        return collectPageUrlIntoImageList(state, desktop);
    case LaunchMode::AddToAlbum:
        return desktop.showAddImageDialog(state);
    case LaunchMode::Unrecognised:
        break;
    }
    return 0;
}

std::filesystem::path runningProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

} // namespace brisklet
