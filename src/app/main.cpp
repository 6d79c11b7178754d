#include "startup/Main.h"

#include "QtDesktop.h"
#include "startup/CommandLine.h"

int main(int argc, char** argv) {
    const auto programFolder = brisklet::runningProgramFolder();
    brisklet::QtDesktop desktop(programFolder);
    return brisklet::Main(brisklet::joinArguments(argc, argv), programFolder, desktop);
}
