#include "startup/Main.h"

#include "QtDesktop.h"
#include "startup/CommandLine.h"

int main(int argc, char** argv) {
    brisklet::QtDesktop desktop;
    return brisklet::Main(brisklet::joinArguments(argc, argv), brisklet::runningProgramFolder(),
                          desktop);
}
