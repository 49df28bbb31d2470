/*
 * Turns the command line into an exit status: 2 with the help text on standard error for a bad
 * option, 0 for help or version, otherwise whatever the game returns.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = plumage::ParseCommandLine(args, error);
    if (!cl) {
        std::cerr << "plumage: " << error << "\n" << plumage::CommandLineHelp();
        return 2;
    }
    if (cl->help) {
        std::cout << plumage::CommandLineHelp();
        return 0;
    }
    if (cl->version) {
        std::cout << "plumage " << PLUMAGE_VERSION << "\n";
        return 0;
    }
    return plumage::RunGame(*cl);
}
