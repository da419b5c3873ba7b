#pragma once
// The game executable's command line (the black-box runner):
//   zwquiz [--help | --version]
//   zwquiz [--headless] [--assets DIR] [--scene NAME] [--store FILE] [--pref KEY=VALUE ...] [--seed N]
//          [--set [OBJECT/PATH:]Component.field=VALUE ...] [--script FILE|-] [--frames N | --seconds S]
//          [--screenshot FILE] [--dump FILE|-] [--list FILE|URL] [--screen WxH] [--insets T,R,B,L]
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace zw {

struct RunnerOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::string assets;                // empty: the default asset folder
    std::string scene;                 // empty: the start menu
    std::optional<std::string> store;  // the store file
    std::vector<std::pair<std::string, float>> prefs;
    std::optional<std::uint64_t> seed;
    std::vector<Engine::FieldOverride> sets;
    std::optional<std::string> script;  // "-" reads standard input
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string screenshot;
    std::string dump;                     // "-" writes to standard output
    std::optional<std::string> list;      // a question list to play in the quiz layout
    std::optional<ScreenMetrics> screen;  // the screen's size, CSS pixels (a window's, in points)
    std::optional<ScreenInsets> insets;   // its safe area's insets
};

// Parses argv; on a mistake returns nothing and says what in `error`.
std::optional<RunnerOptions> parseOptions(int argc, char** argv, std::string& error);

// The synopsis, shown after a mistake; --help's text (what each option and script line does);
// --version's line ("zwquiz VERSION").
extern const char* const kUsage;
extern const char* const kHelp;
extern const char* const kVersion;

}  // namespace zw
