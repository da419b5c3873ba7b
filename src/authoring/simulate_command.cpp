// zwquiz simulate: plays each list blind, many games of one player who taps the options in the
// order of a picking rule, and prints per list how often the score reaches the pass score and
// how the scores spread, as JSON.
#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "authoring/commands.h"
#include "authoring/round_play.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "quiz/xml_reader.h"

namespace authoring {

const char* const kSimulateUsage =
    "usage: zwquiz simulate [--rule RULE] [--games N] [--seed N] [--pass SCORE] [--assets DIR]\n"
    "                       [--layout FILE] [--set FIELD=VALUE ...] FILE...\n"
    "RULE: longest, shortest, question, central, odd, largest, smallest, or A+B (A, ties by B).\n"
    "See docs/question-lists.md, \"Playing a list blind\".\n";

namespace {

struct Options {
    std::string rule = "longest";
    long games = 2000;
    unsigned long long seed = 1;
    float passScore = 1900;
    std::string layout;
    std::vector<std::pair<std::string, std::string>> sets;
    std::vector<std::string> files;
};

bool number(const std::string& text, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && errno == 0;
}

// The value at fraction p of the sorted scores (the nearest rank).
float quantile(const std::vector<float>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t k = size_t(std::ceil(p * double(sorted.size())));
    return sorted[std::min(sorted.size() - 1, k == 0 ? 0 : k - 1)];
}

zw::Json simulateList(const std::string& file, const Options& o, const LevelRules& rules) {
    zw::Json j = {{"file", file}};
    std::vector<zw::XmlNode> records;
    zw::ListRef<Owlery::Types::Question> list;
    std::error_code ec;
    std::optional<zw::XmlError> error;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = zw::XmlError{"not found", 0, 0};
    } else {
        zw::LogCapture quiet;  // the reader's warnings are the check's business
        error = Owlery::readQuestionListFile(file, records, list);
    }
    j["readable"] = !error;
    if (error) {
        j["error"] = {{"message", error->message}, {"line", error->line}, {"column", error->column}};
        return j;
    }
    j["questions"] = list->size();
    // The game never plays a list without questions.
    j["played"] = !list->empty();

    std::vector<float> scores;
    long passes = 0, victories = 0;
    if (!list->empty()) {
        std::mt19937_64 rng(o.seed);  // each list from the seed, whatever lists come before it
        const Owlery::Round::QuestionList games = copyOf(*list);
        const Picker pick = *blindPicker(o.rule, nullptr);
        Owlery::Round round;
        for (long g = 0; g < o.games; ++g) {
            const GameResult r = playGame(round, games, rules, pick, rng);
            scores.push_back(r.shown);
            passes += r.shown >= o.passScore;
            victories += r.ending == Owlery::RoundEnding::Victory;
        }
    }
    std::sort(scores.begin(), scores.end());
    const long n = long(scores.size());
    double sum = 0;
    for (float s : scores) sum += s;
    j["passes"] = passes;
    j["passRate"] = n ? double(passes) / double(n) : 0.0;
    j["victories"] = victories;
    j["score"] = {{"mean", n ? sum / double(n) : 0.0}, {"min", n ? scores.front() : 0.0f},
                  {"median", quantile(scores, 0.5)},   {"p90", quantile(scores, 0.9)},
                  {"p99", quantile(scores, 0.99)},     {"max", n ? scores.back() : 0.0f}};
    return j;
}

}  // namespace

int simulateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    auto usage = [&](const std::string& problem) {
        err << "zwquiz simulate: " << problem << "\n" << kSimulateUsage;
        return kCommandUsage;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool valued = a == "--rule" || a == "--games" || a == "--seed" || a == "--pass" || a == "--assets" ||
                            a == "--layout" || a == "--set";
        if (valued && i + 1 >= args.size()) return usage(a + " needs a value");
        long long v = 0;
        if (a == "--rule") {
            o.rule = args[++i];
        } else if (a == "--games") {
            if (!number(args[++i], v) || v < 1 || v > 100000000) return usage("--games needs a count from 1");
            o.games = long(v);
        } else if (a == "--seed") {
            if (!number(args[++i], v) || v < 0) return usage("--seed needs a whole number from 0");
            o.seed = (unsigned long long)v;
        } else if (a == "--pass") {
            if (!number(args[++i], v)) return usage("--pass needs a whole number");
            o.passScore = float(v);
        } else if (a == "--assets") {
            zw::setAssetDir(args[++i]);
        } else if (a == "--layout") {
            o.layout = args[++i];
        } else if (a == "--set") {
            const std::string& s = args[++i];
            const size_t eq = s.find('=');
            if (eq == std::string::npos || eq == 0) return usage("--set needs FIELD=VALUE");
            o.sets.emplace_back(s.substr(0, eq), s.substr(eq + 1));
        } else if (a == "--") {
            o.files.insert(o.files.end(), args.begin() + long(i) + 1, args.end());
            break;
        } else if (a.rfind("-", 0) == 0 && a.size() > 1) {
            return usage("unknown option '" + a + "'");
        } else {
            o.files.push_back(a);
        }
    }
    if (o.files.empty()) return usage("name at least one question-list file");

    std::string why;
    if (!blindPicker(o.rule, &why)) return usage(why);
    std::optional<LevelRules> rules = levelLayoutRules(&why, o.layout);
    if (!rules) {
        err << "zwquiz simulate: no rules to play by: " << why << "\n";
        return kCommandFailed;
    }
    for (const auto& [name, value] : o.sets)
        if (!setRule(*rules, name, value, &why)) return usage(why);

    zw::Json all = {{"rule", o.rule},           {"games", o.games},           {"seed", o.seed},
                    {"passScore", o.passScore}, {"rules", rulesJson(*rules)}, {"lists", zw::Json::array()}};
    int unreadable = 0;
    for (const std::string& file : o.files) {
        zw::Json j = simulateList(file, o, *rules);
        unreadable += !j["readable"].get<bool>();
        all["lists"].push_back(std::move(j));
    }
    out << all.dump(1) << "\n";
    return unreadable ? kCommandFailed : kCommandOk;
}

}  // namespace authoring
