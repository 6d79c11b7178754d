#include "ProgramInformation.h"
#include "QtDesktop.h"
#include "startup/CommandLine.h"
#include "startup/CommandOptions.h"
#include "startup/Launch.h"

#include <iostream>
#include <vector>

int main(int argc, char** argv) {
    const auto programFolder = brisklet::runningProgramFolder();
    if (const auto information = brisklet::programInformation(argc, argv, programFolder)) {
        std::cout << *information;
        return 0;
    }
    const auto options = brisklet::parseCommandOptions({argv + 1, argv + argc});
    if (!options) {
        std::cerr << "Brisklet: " << options.error().description << std::endl;
        return 2;
    }
    if (options->help) {
        std::cout << brisklet::programHelp(programFolder);
        return 0;
    }
    brisklet::QtDesktop desktop(programFolder);
    if (options->pictures)
        return desktop.runPictures(*options->pictures);
    // What is not an option keeps the context-menu grammar.
    std::vector<const char*> rest{argv[0]};
    for (const auto& argument : options->rest)
        rest.push_back(argument.c_str());
    return brisklet::launch(brisklet::joinArguments(static_cast<int>(rest.size()), rest.data()),
                            programFolder, desktop);
}
