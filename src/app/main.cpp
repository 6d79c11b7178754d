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
    return brisklet::launch(brisklet::joinArguments(argc, argv), programFolder, desktop);
}
