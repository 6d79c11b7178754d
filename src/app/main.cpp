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
    brisklet::QtDesktop desktop(programFolder);
    const auto arguments = brisklet::readProgramArguments(argc, argv);
    if (!arguments)
        return brisklet::reportStartupError(desktop, arguments.error());
    return brisklet::launch(*arguments, programFolder, desktop);
}
