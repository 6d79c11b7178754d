#include "QtDesktop.h"
#include "startup/CommandLine.h"
#include "startup/Launch.h"

int main(int argc, char** argv) {
    const auto programFolder = brisklet::runningProgramFolder();
    brisklet::QtDesktop desktop(programFolder);
    return brisklet::launch(brisklet::joinArguments(argc, argv), programFolder, desktop);
}
