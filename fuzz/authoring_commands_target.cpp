#include <sstream>
#include <string>
#include <vector>

#include "authoring/commands.h"
#include "fuzz/targets.h"
#include "fuzz/work_folder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace zwfuzz {

int authoringCommands(const std::uint8_t* data, std::size_t size) {
    // The input is a command line, one word a line: "convert" or anything else (check), then
    // the arguments. A word cannot name a file outside the work folder ('/' becomes '_'), nor
    // hold a NUL, which no command line can.
    std::vector<std::string> words;
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(lines, line);) {
        for (char& c : line)
            if (c == '/' || c == '\0') c = '_';
        words.push_back(line);
    }
    if (words.empty()) return 0;
    const std::vector<std::string> args(words.begin() + 1, words.end());

    resetWorkFolder();
    InWorkFolder here;
    zw::Engine context;  // as main() runs the commands
    zw::setLogToStderr(false);
    std::ostringstream out, err;
    if (words[0] == "convert") authoring::convertCommand(args, out, err);
    else authoring::checkCommand(args, out, err);
    return 0;
}

}  // namespace zwfuzz

ZW_FUZZ_ENTRY(zwfuzz::authoringCommands)
