/*
 * Produces what `--help` and `--version` print without opening or creating anything.
 * programInformation answers only when one of these is the only argument. For any other command
 * line it gives nothing, so main goes on to full argument parsing. The help joins the fixed usage
 * text, the picture listing's help and the paths of the album database, log and settings. Those
 * paths come from the data folder as start-up would choose it.
 */
#include "ProgramInformation.h"

#include "common/Application.h"
#include "platform/UserSettings.h"
#include "startup/CommandOptions.h"
#include "startup/DataFolder.h"

#include <string_view>

namespace brisklet {
namespace {

// The text is printed as it stands; its closing blank line separates it from the picture listing
// help that helpText appends.
constexpr std::string_view kHelp =
    R"(Usage: brisklet [--snapshot FILE] ["ADDRESS MODE"]

Brisklet keeps the pictures you pick in your web browser: in a slide-show list, or in
picture albums of your own, and shows them as slide shows and album galleries.

  brisklet               Opens the main window, "Orvetta": its start page, the slide show
                         of the collected pictures ("Images Slide Show"), album galleries
                         ("Images Album") and the pictures of the pages open in your browser.
  brisklet "ADDRESS AI"  Adds the picture at ADDRESS to the slide-show list and ends.
  brisklet "ADDRESS FA"  Opens "Add Image to Album" to save the picture at ADDRESS in an album.
  brisklet "ADDRESS IV"  Opens the main window on the album of the page at ADDRESS, open in
                         your browser.
  brisklet --snapshot FILE "ADDRESS IV"
                         The same, with the page as the browser extension read it into FILE,
                         a file open to you alone, removed once read.
  brisklet --pictures ADDRESS [OPTIONS]
                         Lists (or saves) every picture of the page at ADDRESS; see below.
  brisklet --help        Shows this text.
  brisklet --version     Shows the version.

Your browser's context menu runs the three modes once the browser integration is installed.
The address and the mode may also come as two arguments. The mode is the last two characters,
in capital letters; a command line that ends in anything else is refused with exit status 2.
AI and FA take only http, https and file addresses. An address with a line break or another
control character (the Unicode line separators and the controls of the direction of text among
them) is refused in every mode.

Exit status: 0 when the run did its job, 1 when it ended on an error (a refused address among
them), 2 for a command line that cannot be read.

)";

// The folder of the album database as start-up would choose it, without making it.
std::string dataFolderText(const std::filesystem::path& programFolder) {
    // A writable program folder holds the data itself; otherwise the user's data folder is named.
    if (programFolderAccess(programFolder) == ProgramFolderAccess::Writable)
        return programFolder.string();
    auto folder = userDataFolder();
    // With no user data folder, the reason stands in for the path, so the help still prints. The
    // database and log lines then carry that text as their folder.
    return folder ? folder->string() : "(none: " + folder.error().description + ")";
}

} // namespace

std::string helpText(const std::filesystem::path& dataFolder, const std::string& settingsFile) {
    std::string text(kHelp);
    text += picturesHelp() + "\n";
    // operator/ joins the folder with the fixed file names from Application.h.
    text += "Album database: " + (dataFolder / kAlbumDatabaseFileName).string() + "\n";
    text += "Album log:      " + (dataFolder / kAlbumLogFileName).string() + "\n";
    text += "Settings:       " + settingsFile + "\n";
    return text;
}

std::optional<std::string> programInformation(int argc, const char* const* argv,
                                              const std::filesystem::path& programFolder) {
    // Any other count, including "--help" among other arguments, gives nothing here; main handles
    // those after readProgramArguments.
    if (argc != 2)
        return std::nullopt;
    const std::string_view argument = argv[1];
    // BRISKLET_VERSION must be a string literal, joined to the others at compile time.
    if (argument == "--version")
        return std::string("Brisklet " BRISKLET_VERSION "\n");
    // Any other single argument, such as an address with its mode, falls through to nothing.
    if (argument != "--help")
        return std::nullopt;
    return programHelp(programFolder);
}

std::string programHelp(const std::filesystem::path& programFolder) {
    // A UserSettings is built here only to read its file name.
    return helpText(dataFolderText(programFolder), UserSettings().fileName().toStdString());
}

} // namespace brisklet
