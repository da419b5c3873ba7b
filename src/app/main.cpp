// ZW Quiz: the game in a window, or the black-box runner (see README.md, "Black-box runner").
// Every component registers itself from its own file (the game modules are object libraries),
// so there is nothing to register here.
#include <iostream>

#include "app/runner.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = zw::parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "zwquiz: " << error << "\n" << zw::kUsage;
        return zw::kRunBadArguments;
    }
    if (options->help) {
        std::cout << zw::kUsage;
        return zw::kRunOk;
    }
    return zw::runGame(*options);
}
