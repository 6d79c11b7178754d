/*
 * Chooses the run's path and turns each outcome into an exit status. A lone `--help` or
 * `--version` is answered before any argument parsing. An unreadable command line exits 2. Help
 * among other options prints the same text. `--pictures` runs its module, and everything else goes
 * to launch with a QtDesktop.
 */
#include "ProgramInformation.h"
#include "QtDesktop.h"
#include "startup/CommandLine.h"
#include "startup/Launch.h"

#include <iostream>

int main(int argc, char** argv) {
    const auto programFolder = brisklet::runningProgramFolder();
    if (const auto information = brisklet::programInformation(argc, argv, programFolder)) {
        std::cout << *information;
        return 0;
    }
    const auto arguments = brisklet::readProgramArguments(argc, argv);
    if (!arguments) {
        std::cerr << "Brisklet: " << arguments.error().description << std::endl;
        return 2;
    }
    if (arguments->help) {
        std::cout << brisklet::programHelp(programFolder);
        return 0;
    }
    // Built only after every help path has returned, so those never load any module.
    brisklet::QtDesktop desktop(programFolder);
    if (arguments->pictures)
        return desktop.runPictures(*arguments->pictures);
    return brisklet::launch(*arguments, programFolder, desktop);
}
