// ZW Quiz: the game in a window, or the black-box runner (see README.md, "Black-box runner"),
// or one of the question authors' commands (zwquiz check, zwquiz convert, zwquiz simulate).
// Every component registers itself from its own file (the game modules are object libraries),
// so there is nothing to register here.
#include <iostream>

#include "app/runner.h"
#include "authoring/commands.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
    if (argc >= 2) {
        const std::string command = argv[1];
        const std::vector<std::string> rest(argv + 2, argv + argc);
        if (command == "check" || command == "convert" || command == "simulate") {
            zw::Engine context;  // the commands read lists (and play them) in an engine context
            // The commands say what matters themselves; what the engine logs meanwhile (the reader's
            // warnings, a played run) would only repeat it.
            zw::setLogToStderr(false);
            if (command == "check") return authoring::checkCommand(rest, std::cout, std::cerr);
            if (command == "simulate") return authoring::simulateCommand(rest, std::cout, std::cerr);
            return authoring::convertCommand(rest, std::cout, std::cerr);
        }
    }
    std::string error;
    auto options = zw::parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "zwquiz: " << error << "\n" << zw::kUsage;
        return zw::kRunBadArguments;
    }
    if (options->help) {
        std::cout << zw::kHelp;
        return zw::kRunOk;
    }
    if (options->version) {
        std::cout << zw::kVersion;
        return zw::kRunOk;
    }
    return zw::runGame(*options);
}
