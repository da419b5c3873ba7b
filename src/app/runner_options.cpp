/*
 * Turns the command line into RunnerOptions and holds the usage, help and version texts.
 * parseOptions walks the words once, with small strict parsers for numbers, counts, sizes and
 * insets that accept a text only if all of it reads as the value. The first problem stops the
 * walk: error gets a message and the result is empty. Nothing is carried out here; the caller
 * prints the texts or runs the game from the result.
 */
#include "app/runner_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/core/scene_loader.h"

#ifndef ZW_VERSION
// Stands in when the build defines no version; --version then prints "zwquiz unknown".
#define ZW_VERSION "unknown"
#endif

namespace zw {

// The lines that the short usage and the help share.
#define ZW_AUTHOR_LINES                                                                                                                  \
    "       zwquiz check [--strict] [--json] [--assets DIR] FILE...   檢查題目清單 (check question lists)\n"                       \
    "       zwquiz convert IN OUT   試算表（.xlsx、.ods、.csv、.tsv）和題目清單互轉 (a spreadsheet to a list, or back)\n" \
    "       zwquiz convert --template FILE.xlsx   題目試算表的範本 (a spreadsheet to start from)\n"                              \
    "       zwquiz simulate [--rule RULE] [--games N] [--seed N] FILE...   play lists blind\n"
// A macro and not a constant, because the compiler joins only adjacent string literals into one
// text. Both this and the authors' lines are undefined again after the help.
#define ZW_SCRIPT_LINES                                                                         \
    "Script lines: wait SECONDS | frames N | tap OBJECT/PATH | click X Y | wheel X Y STEPS |\n" \
    "              key NAME | drop FILE | shot FILE | dump FILE|- | quit\n"

// The short text for a command line that was refused; kHelp is the long one, for --help. An option
// that is added or changed in parseOptions has to be changed in both by hand.
const char* const kUsage =
    "usage: zwquiz [--headless] [--assets DIR] [--scene NAME] [--store FILE] [--pref KEY=VALUE ...]\n"
    "              [--seed N] [--set [OBJECT/PATH:]Component.field=VALUE ...] [--script FILE|-]\n"
    "              [--frames N | --seconds S] [--screenshot FILE] [--dump FILE|-] [--list FILE|URL]\n"
    "              [--screen WIDTHxHEIGHT] [--insets TOP,RIGHT,BOTTOM,LEFT]\n" ZW_AUTHOR_LINES ZW_SCRIPT_LINES
    "See README.md, \"Black-box runner\".\n";

const char* const kHelp =
    "ZW 問答 (ZW Quiz): the game in a window, or headless as its own test runner.\n"
    "usage: zwquiz [OPTION...]\n" ZW_AUTHOR_LINES
    "Options:\n"
    "  --headless              no window or sound; simulated time, fixed 1/60 s frames\n"
    "  --assets DIR            scenes, images and sounds from DIR (also ZW_ASSETS)\n"
    "  --scene NAME            the scene to start (default ZW_StartMenu)\n"
    "  --store FILE            the store file (also ZW_STORE; default: the user's data folder)\n"
    "  --pref KEY=VALUE ...    store values written before the first scene loads\n"
    "  --seed N                the random seed\n"
    "  --set [OBJECT/PATH:]Component.field=VALUE ...   a field of every scene loaded (VALUE is JSON)\n"
    "  --script FILE|-         a script of taps, keys and waits (- reads standard input)\n"
    "  --frames N              run N frames\n"
    "  --seconds S             run S seconds of frame time\n"
    "  --screenshot FILE       a PNG of the last frame\n"
    "  --dump FILE|-           the object tree as JSON at the end (- to standard output)\n"
    "  --list FILE|URL         play that question list in the quiz layout\n"
    "                          用關卡畫面玩這份題目清單（檔案或網址）\n"
    "  --screen WIDTHxHEIGHT   the screen in CSS pixels (headless: a phone's, default 360x640;\n"
    "                          a window: its size in points)\n"
    "  --insets T,R,B,L        the screen's safe area insets in CSS pixels (a notch, a home bar)\n"
    "  --help, -h              this text\n"
    "  --version               the game's version\n" ZW_SCRIPT_LINES
    "More: the README's \"Black-box runner\", installed in the game's documentation folder.\n";

#undef ZW_AUTHOR_LINES
#undef ZW_SCRIPT_LINES

const char* const kVersion = "zwquiz " ZW_VERSION "\n";

namespace {

// Only two dashes at the very start count, so "-" (standard input or output) and "-5" can still be
// taken as values.
bool startsOption(const std::string& s) { return s.rfind("--", 0) == 0; }

// Succeeds only if strtod used the whole text: "1.5" gives 1.5, while "1.5s" stops at the "s" and
// is refused. errno is cleared first because strtod sets it on a range error but does not reset
// it. isfinite refuses "inf" and "nan", which strtod itself accepts. out may be written even on
// failure, so callers use it only after true.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// "390x844": two sizes above 0.
bool parseSize(const std::string& s, ScreenMetrics& out) {
    // Splits at the first "x": "390x844" has it at index 3, which gives 390 and 844. "390x" leaves
    // an empty second part, which parseNumber refuses. Each size must lie between 1 and 16384, and
    // out is touched only when both are good.
    size_t x = s.find('x');
    double w = 0, h = 0;
    if (x == std::string::npos || !parseNumber(s.substr(0, x), w) || !parseNumber(s.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    out.width = float(w);
    out.height = float(h);
    return true;
}

// "47,0,34,0": four lengths, none below 0.
bool parseInsets(const std::string& s, ScreenInsets& out) {
    // The order of the text, clockwise from the top, tied to the fields that receive the numbers.
    float* parts[4] = {&out.top, &out.right, &out.bottom, &out.left};
    size_t from = 0;
    for (int k = 0; k < 4; ++k) {
        // The last part runs to the end of the text, so a fifth number stays inside it: in
        // "1,2,3,4,5" the fourth part is "4,5", which parseNumber refuses. Too few commas fail on
        // the next line.
        size_t comma = k < 3 ? s.find(',', from) : s.size();
        if (comma == std::string::npos) return false;
        double v = 0;
        if (!parseNumber(s.substr(from, comma - from), v) || v < 0 || v > 16384) return false;
        *parts[k] = float(v);
        from = comma + 1;
    }
    // from is one past the last part's end. For "47,0,34,0", nine characters long, it goes 3, 5,
    // 8, 10, and 10 is size + 1.
    return from == s.size() + 1;
}

bool parseCount(const std::string& s, long long& out) {
    // A leading minus is refused here, since strtoll would read it as a negative count. "60"
    // passes; "60s" and "1.5" leave characters unread and fail, and a number too large for long
    // long fails through errno.
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

}  // namespace

std::optional<RunnerOptions> parseOptions(int argc, char** argv, std::string& error) {
    RunnerOptions o;
    std::vector<std::string> args(argv + 1, argv + argc);
    size_t i = 0;
    auto value = [&](const std::string& opt, std::string& out) {
        // i stands on the option itself, so its value is the next word. A word that starts with
        // "--" is taken as the next option and not as a value: "--scene --headless" is an error.
        // On success i moves onto the value, and the loop's ++i then steps past it.
        if (i + 1 >= args.size() || (startsOption(args[i + 1]) && args[i + 1] != "-")) {
            error = opt + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    // Options that take a list: the values up to the next option.
    auto list = [&](const std::string& opt, std::vector<std::string>& out) {
        while (i + 1 < args.size() && !startsOption(args[i + 1])) out.push_back(args[++i]);
        // out starts empty at each use of the option, so every --pref or --set needs a value of
        // its own, even when an earlier one had some.
        if (out.empty()) error = opt + " needs at least one KEY=VALUE";
        return !out.empty();
    };
    // --help and --version only set a flag and the walk goes on, so "--help --bogus" is still an
    // error. A repeated --pref or --set adds to the earlier ones; for other options with a value
    // the last one counts.
    for (; i < args.size(); ++i) {
        // Stays bound to the option's own word while value() and list() move i; args must not
        // change size during the walk.
        const std::string& a = args[i];
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--assets") {
            if (!value(a, o.assets)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(a, o.scene)) return std::nullopt;
        } else if (a == "--store") {
            if (!value(a, v)) return std::nullopt;
            o.store = v;
        } else if (a == "--pref") {
            std::vector<std::string> items;
            if (!list(a, items)) return std::nullopt;
            for (auto& item : items) {
                size_t eq = item.find('=');
                double f = 0;
                // Splits at the first "=", and the key must not be empty: "Level=3" gives "Level"
                // and 3, while "=3" and "Level=" are refused.
                if (eq == std::string::npos || eq == 0 || !parseNumber(item.substr(eq + 1), f)) {
                    error = "--pref expects KEY=NUMBER, got '" + item + "'";
                    return std::nullopt;
                }
                o.prefs.emplace_back(item.substr(0, eq), float(f));
            }
        } else if (a == "--seed") {
            long long n = 0;
            if (!value(a, v)) return std::nullopt;
            if (!parseCount(v, n)) {
                error = "--seed expects a whole number, got '" + v + "'";
                return std::nullopt;
            }
            o.seed = std::uint64_t(n);
        } else if (a == "--set") {
            std::vector<std::string> items;
            if (!list(a, items)) return std::nullopt;
            for (auto& item : items) {
                size_t eq = item.find('=');
                Engine::FieldOverride ov;
                // Only the key's form is checked here. Whether the component and field exist shows
                // when a scene loads, and runGame reports it from overrideErrors.
                if (eq == std::string::npos || !SceneLoader::parseOverrideKey(item.substr(0, eq), ov)) {
                    error = "--set expects [OBJECT/PATH:]Component.field=VALUE, got '" + item + "'";
                    return std::nullopt;
                }
                std::string text = item.substr(eq + 1);
                // JSON when it reads as JSON, else the text itself.
                Json j = Json::parse(text, nullptr, false);
                // So "Box.size=5" sets the number 5 and "Box.name=cat" the string "cat"; a string
                // that reads as JSON needs its own quotes, as in "\"5\"". Later "=" signs belong
                // to the value.
                ov.value = j.is_discarded() ? Json(text) : j;
                o.sets.push_back(std::move(ov));
            }
        } else if (a == "--script") {
            if (!value(a, v)) return std::nullopt;
            o.script = v;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(a, v)) return std::nullopt;
            if (!parseCount(v, n)) {
                error = "--frames expects a whole number of frames, got '" + v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(a, v)) return std::nullopt;
            if (!parseNumber(v, s) || s < 0) {
                error = "--seconds expects a number of seconds, got '" + v + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--screenshot") {
            if (!value(a, o.screenshot)) return std::nullopt;
        } else if (a == "--dump") {
            if (!value(a, o.dump)) return std::nullopt;
        } else if (a == "--list") {
            // The same test as value() makes, written out for a message in both languages.
            if (i + 1 >= args.size() || startsOption(args[i + 1])) {
                error = "--list 後面要寫題目清單的檔案或網址（--list needs a file or an address）";
                return std::nullopt;
            }
            o.list = args[++i];
        } else if (a == "--screen") {
            ScreenMetrics m;
            if (!value(a, v)) return std::nullopt;
            if (!parseSize(v, m)) {
                error = "--screen expects WIDTHxHEIGHT in CSS pixels, e.g. 390x844, got '" + v + "'";
                return std::nullopt;
            }
            o.screen = m;
        } else if (a == "--insets") {
            ScreenInsets in;
            if (!value(a, v)) return std::nullopt;
            if (!parseInsets(v, in)) {
                error = "--insets expects TOP,RIGHT,BOTTOM,LEFT in CSS pixels, e.g. 47,0,34,0, got '" + v + "'";
                return std::nullopt;
            }
            o.insets = in;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the walk, so the order in which the two options were given does not matter.
    if (o.list && !o.scene.empty()) {
        error =
            "--list 用自己的畫面玩題目清單，不能同時用 --scene（--list plays the list in its own scene; leave out --scene）";
        return std::nullopt;
    }
    // Bound::reached in the runner looks at frames first and would ignore the seconds, so the pair
    // is refused here.
    if (o.frames && o.seconds) {
        error = "--frames and --seconds cannot be used together";
        return std::nullopt;
    }
    return o;
}

}  // namespace zw
