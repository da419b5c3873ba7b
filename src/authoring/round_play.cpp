/*
 * Plays whole games with the round model and no screen. Rules come from a level layout's JSON or
 * from single name-and-value settings, and both ways pass through the same type checks into a
 * LevelRules. A Picker stands for the player: given the question on show, it fills a list with
 * option indices in the order to tap them. playGame sets up a Round from the rules, asks the
 * picker once a question, taps until the question closes, and reads the result off the round.
 */
#include "authoring/round_play.h"

#include <algorithm>
#include <fstream>
#include <numeric>
#include <set>
#include <sstream>

#include "platform/core/assets.h"
#include "platform/core/utf8.h"

namespace authoring {

using Owlery::Round;
using Owlery::RoundPlayer;
using Owlery::Types::Answer;
using Owlery::Types::Question;

// --- the rules --------------------------------------------------------------------------------

namespace {

// Looks depth first: a node's own components, then its objects, then its children; the first match
// wins. The pointer leads into the given JSON, so it is good only while that JSON lives.
const zw::Json* controllerIn(const zw::Json& node) {
    if (!node.is_object()) return nullptr;
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (const zw::Json& c : *it)
            if (c.is_object() && c.value("type", "") == "OWLGameController") return &c;
    for (const char* below : {"objects", "children"})
        if (auto it = node.find(below); it != node.end() && it->is_array())
            for (const zw::Json& child : *it)
                if (const zw::Json* c = controllerIn(child)) return c;
    return nullptr;
}

bool setRuleJson(LevelRules& r, const std::string& name, const zw::Json& v, std::string* why) {
    auto bad = [&](const char* kind) {
        if (why) *why = name + " must be " + kind;
        return false;
    };
    // A whole number must be written as one: 3 passes and 3.0 does not, while a real-valued rule
    // takes both.
    auto integer = [&](int& to) { return v.is_number_integer() ? (to = v.get<int>(), true) : bad("a whole number"); };
    auto real = [&](float& to) { return v.is_number() ? (to = v.get<float>(), true) : bad("a number"); };
    auto flag = [&](bool& to) { return v.is_boolean() ? (to = v.get<bool>(), true) : bad("true or false"); };
    Owlery::RoundRules& k = r.round;
    if (name == "questionsPerGroup") return integer(r.questionsPerGroup);
    if (name == "questionLimit") return integer(r.questionLimit);
    if (name == "answerButtons") return integer(r.answerButtons);
    if (name == "playInTurns") return flag(k.playInTurns);
    if (name == "lives") return real(k.lives);
    if (name == "maximumMistakes") return integer(k.maximumMistakes);
    if (name == "bonusLoss") return real(k.bonusLoss);
    if (name == "firstQuestion") return integer(k.firstQuestion);
    if (name == "randomizeQuestions") return flag(k.randomizeQuestions);
    if (name == "sortQuestions") return flag(k.sortQuestions);
    if (name == "randomizeAnswers") return flag(k.randomizeAnswers);
    if (name == "timeFactor") return real(k.timeFactor);
    if (why) *why = "no rule named " + name;
    return false;
}

}  // namespace

// A rule the controller leaves out keeps its LevelRules default, but one of the wrong type fails
// the layout as a whole. The number of buttons is the length of answerObjects, and timeFactor is
// not looked for here, so it stays at its default.
std::optional<LevelRules> rulesOfLayout(const zw::Json& layout, std::string* why) {
    const zw::Json* c = controllerIn(layout);
    if (!c) {
        if (why) *why = "the layout has no OWLGameController";
        return std::nullopt;
    }
    LevelRules r;
    for (const char* name : {"questionsPerGroup", "questionLimit", "playInTurns", "lives", "maximumMistakes", "bonusLoss",
                             "firstQuestion", "randomizeQuestions", "sortQuestions", "randomizeAnswers"})
        if (auto it = c->find(name); it != c->end())
            if (!setRuleJson(r, name, *it, why)) return std::nullopt;
    if (auto it = c->find("answerObjects"); it != c->end() && it->is_array()) r.answerButtons = int(it->size());
    return r;
}

std::optional<LevelRules> levelLayoutRules(std::string* why, const std::string& path) {
    const std::string file = path.empty() ? zw::assetPath("prefabs/QuizLevel.json") : path;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (why) *why = "cannot open " + file;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    zw::Json layout = zw::Json::parse(text.str(), nullptr, false);
    if (layout.is_discarded()) {
        if (why) *why = file + " is not JSON";
        return std::nullopt;
    }
    return rulesOfLayout(layout, why);
}

// The text is read as JSON: true, 3 and 0.5 are values, yes is not, and "3" with its quotes is a
// string, which the type check then refuses.
bool setRule(LevelRules& rules, const std::string& name, const std::string& value, std::string* why) {
    zw::Json v = zw::Json::parse(value, nullptr, false);
    if (v.is_discarded()) {
        if (why) *why = name + ": '" + value + "' is not a value";
        return false;
    }
    return setRuleJson(rules, name, v, why);
}

// Uses the names that setRuleJson knows, so an entry can be set again from its JSON text. A new
// rule belongs in both places.
zw::Json rulesJson(const LevelRules& r) {
    const Owlery::RoundRules& k = r.round;
    return {{"questionsPerGroup", r.questionsPerGroup},
            {"questionLimit", r.questionLimit},
            {"answerButtons", r.answerButtons},
            {"playInTurns", k.playInTurns},
            {"lives", k.lives},
            {"maximumMistakes", k.maximumMistakes},
            {"bonusLoss", k.bonusLoss},
            {"firstQuestion", k.firstQuestion},
            {"randomizeQuestions", k.randomizeQuestions},
            {"sortQuestions", k.sortQuestions},
            {"randomizeAnswers", k.randomizeAnswers},
            {"timeFactor", k.timeFactor}};
}

// --- the players ------------------------------------------------------------------------------

namespace {

bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0 || c == 0x3000; }

// The distinct characters of a text, blanks left out.
std::set<char32_t> charactersOf(const std::string& text) {
    std::set<char32_t> out;
    for (const zw::Utf8Char& c : zw::decodeUtf8(text))
        if (!isBlank(c.cp)) out.insert(c.cp);
    return out;
}

int shared(const std::set<char32_t>& a, const std::set<char32_t>& b) {
    int n = 0;
    for (char32_t c : a) n += b.count(c) != 0;
    return n;
}

// One key of an option under one rule: the option with the greater key is tapped first.
struct Key {
    int group = 0;  // compared first (an option without a number is in the lower group)
    double value = 0;
    // Compares in the order of declaration, group before value. So {0, 0}, an option without a
    // number, stays below {1, -5}; by value alone it would win.
    auto operator<=>(const Key&) const = default;
};

using KeyRule = std::function<std::vector<Key>(const Question& q, int shown)>;

// Opposite rules share one maker and differ in sign: lengths 3 and 5 become -3 and -5 under
// shortest, so the 3 has the greater key. An unknown name yields nothing.
std::optional<KeyRule> keyRule(const std::string& name) {
    auto answer = [](const Question& q, int i) -> const std::string& { return (*q.answers)[size_t(i)].answer; };
    auto length = [answer](int sign) {
        return KeyRule([=](const Question& q, int shown) {
            std::vector<Key> k;
            for (int i = 0; i < shown; ++i) k.push_back({1, sign * double(zw::decodeUtf8(answer(q, i)).size())});
            return k;
        });
    };
    // Adds up the distinct characters an option shares with each of the others. For 12, 13 and 45
    // the totals are 1, 1 and 0: central ties the first two, odd puts 45 first.
    auto amongOthers = [answer](int sign) {
        return KeyRule([=](const Question& q, int shown) {
            std::vector<std::set<char32_t>> sets;
            for (int i = 0; i < shown; ++i) sets.push_back(charactersOf(answer(q, i)));
            std::vector<Key> k;
            for (int i = 0; i < shown; ++i) {
                int total = 0;
                for (int j = 0; j < shown; ++j)
                    if (j != i) total += shared(sets[size_t(i)], sets[size_t(j)]);
                k.push_back({1, sign * double(total)});
            }
            return k;
        });
    };
    // Options without a number fall into group 0 for both signs, so they come last under largest
    // and smallest alike.
    auto number = [answer](int sign) {
        return KeyRule([=](const Question& q, int shown) {
            std::vector<Key> k;
            for (int i = 0; i < shown; ++i) {
                const std::optional<double> v = numberIn(answer(q, i));
                k.push_back(v ? Key{1, sign * *v} : Key{0, 0});
            }
            return k;
        });
    };
    if (name == "longest") return length(1);
    if (name == "shortest") return length(-1);
    if (name == "central") return amongOthers(1);
    if (name == "odd") return amongOthers(-1);
    if (name == "largest") return number(1);
    if (name == "smallest") return number(-1);
    if (name == "question")
        return KeyRule([answer](const Question& q, int shown) {
            const std::set<char32_t> asked = charactersOf(q.question);
            std::vector<Key> k;
            for (int i = 0; i < shown; ++i) k.push_back({1, double(shared(charactersOf(answer(q, i)), asked))});
            return k;
        });
    return std::nullopt;
}

bool isDigit(char32_t c, int& value) {
    if (c >= '0' && c <= '9') return value = int(c - '0'), true;
    if (c >= 0xFF10 && c <= 0xFF19) return value = int(c - 0xFF10), true;
    return false;
}

}  // namespace

// Reads the first number in the text and ignores the rest. In "-12.5 km" the digits build 1, then
// 12, the fraction adds 5 times 0.1, and the minus just before makes it -12.5. A point counts only
// with a digit after it, so "3." is 3; a comma ends the number, so "1,000" is 1.
std::optional<double> numberIn(const std::string& text) {
    const std::vector<zw::Utf8Char> cs = zw::decodeUtf8(text);
    int d = 0;
    for (size_t i = 0; i < cs.size(); ++i) {
        if (!isDigit(cs[i].cp, d)) continue;
        const char32_t before = i > 0 ? cs[i - 1].cp : 0;
        const bool negative = before == '-' || before == 0xFF0D || before == 0x2212;
        double v = 0;
        for (; i < cs.size() && isDigit(cs[i].cp, d); ++i) v = v * 10 + d;
        if (i + 1 < cs.size() && (cs[i].cp == '.' || cs[i].cp == 0xFF0E) && isDigit(cs[i + 1].cp, d)) {
            double scale = 0.1;
            for (++i; i < cs.size() && isDigit(cs[i].cp, d); ++i, scale /= 10) v += d * scale;
        }
        return negative ? -v : v;
    }
    return std::nullopt;
}

// Rules joined by + apply in turn: in longest+question, the second decides between options of
// equal length. They go by the texts and do not look at which answer is right.
std::optional<Picker> blindPicker(const std::string& rule, std::string* why) {
    std::vector<KeyRule> rules;
    std::string name;
    std::istringstream parts(rule);
    while (std::getline(parts, name, '+')) {
        std::optional<KeyRule> k = keyRule(name);
        if (!k) {
            if (why)
                *why = "no picking rule named '" + name +
                       "' (longest, shortest, question, central, odd, largest, smallest, or A+B)";
            return std::nullopt;
        }
        rules.push_back(std::move(*k));
    }
    // getline gives no last empty part for "longest+", so the trailing plus is looked for here;
    // "+longest" has already failed on its empty first name. An empty rule stops at the first
    // test, before back() is called.
    if (rules.empty() || rule.back() == '+') {
        if (why) *why = "name a picking rule";
        return std::nullopt;
    }
    // The options' places under the rules (0 first, equal keys the same place), worked out once
    // per question for all its answers by where they stood in the list, and again only when
    // some answers do not show.
    auto places = [rules](const Question& q, int shown) {
        std::vector<std::vector<Key>> keys(static_cast<size_t>(shown));
        for (const KeyRule& r : rules) {
            const std::vector<Key> k = r(q, shown);
            for (int i = 0; i < shown; ++i) keys[size_t(i)].push_back(k[size_t(i)]);
        }
        std::vector<int> by(static_cast<size_t>(shown));
        std::iota(by.begin(), by.end(), 0);
        std::sort(by.begin(), by.end(), [&](int a, int b) { return keys[size_t(a)] > keys[size_t(b)]; });
        std::vector<int> place(static_cast<size_t>(shown));
        // Walks the options from best to worst and steps the place up when the keys differ.
        // Lengths 7, 4 and 7 under longest give places 0, 1 and 0.
        for (size_t k = 1; k < by.size(); ++k)
            place[size_t(by[k])] = place[size_t(by[k - 1])] + (keys[size_t(by[k])] != keys[size_t(by[k - 1])]);
        return place;
    };
    // Shared by the copies of one picker. Known places are filed by question index alone, so a
    // picker must stay with one list; another list needs a new picker.
    struct Memory {
        std::vector<std::vector<int>> known;  // places by received question and answer
        std::vector<int> place;
        std::vector<std::pair<int, std::uint64_t>> keyed;
    };
    auto memory = std::make_shared<Memory>();
    return Picker([places, memory](const Owlery::Round& round, int shown, std::mt19937_64& rng, std::vector<int>& order) {
        Memory& m = *memory;
        m.place.clear();
        if (shown == round.answerCount() && round.receivedQuestion() >= 0) {
            const size_t k = size_t(round.receivedQuestion());
            if (m.known.size() <= k) m.known.resize(k + 1);
            std::vector<int>& byReceived = m.known[k];
            if (byReceived.empty()) {
                const std::vector<int> now = places(*round.current(), shown);
                byReceived.resize(size_t(shown));
                // Files a place under the answer's index in the list instead of its spot among the
                // options, which a shuffle can change. If list answer 2 stands first with place 1,
                // byReceived[2] becomes 1, and the loop below finds it wherever answer 2 stands
                // next time.
                for (int i = 0; i < shown; ++i) byReceived[size_t(round.receivedAnswer(i))] = now[size_t(i)];
            }
            for (int i = 0; i < shown; ++i) m.place.push_back(byReceived[size_t(round.receivedAnswer(i))]);
        } else {
            m.place = places(*round.current(), shown);
        }
        // Equal places fall at random.
        m.keyed.clear();
        // The pair sorts by place first and by the random number among equals. One number is drawn
        // for each option, tied or not.
        for (int i = 0; i < shown; ++i) m.keyed.emplace_back(m.place[size_t(i)], rng());
        order.resize(size_t(shown));
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return m.keyed[size_t(a)] < m.keyed[size_t(b)]; });
    });
}

// Right answers come first, and the wrong ones follow rather than being left out: when no right
// answer is on a button, the player still has options to tap. The question must have an answer
// list whenever shown is above 0.
Picker flawlessPicker() {
    return [](const Owlery::Round& round, int shown, std::mt19937_64&, std::vector<int>& order) {
        const Question& q = *round.current();
        order.resize(size_t(shown));
        std::iota(order.begin(), order.end(), 0);
        std::stable_partition(order.begin(), order.end(), [&](int i) { return (*q.answers)[size_t(i)].isCorrect; });
    };
}

// --- a game -----------------------------------------------------------------------------------

GameResult playGame(Round& r, const Round::QuestionList& list, const LevelRules& rules, const Picker& pick,
                    std::mt19937_64& rng) {
    r.newGame();
    r.rules = rules.round;
    r.rules.keepHistory = false;
    r.questionLimit = rules.questionLimit;
    r.players = {RoundPlayer{}};
    r.setNumberOfPlayers(1, rules.questionsPerGroup);
    r.setUpPlayers();
    r.begin(list ? int(list->size()) : 0, true);
    r.order(list, rng);
    std::vector<int> taps;
    while (r.advance()) {
        bool presented = false;
        r.present(rng, presented);
        if (!presented || r.isGameOver()) break;
        // With 0 buttons, all answers are taken as shown; with 4 buttons and 6 answers, options 0
        // to 3 can be tapped and the other 2 cannot.
        const int shown = rules.answerButtons > 0 ? std::min(r.answerCount(), rules.answerButtons) : r.answerCount();
        pick(r, shown, rng, taps);
        // A tap may leave the question open, so the taps go on down the picker's order; the test
        // before each one stops them once the round has closed the question.
        for (int i : taps) {
            if (!r.askingQuestion) break;
            r.choose(i);
        }
        if (r.askingQuestion) {  // every option tried: the clock ends the question
            r.elapse(r.timeLeft);
            r.timeUp();
        }
        r.passTurn();
    }
    GameResult g;
    g.earned = r.players[0].score;
    g.shown = r.players[0].shown;
    g.rightAnswers = r.questionNumber;
    g.ending = r.ending;
    return g;
}

// Copying the questions copies only the pointers to their answers, so each gets an answer list of
// its own; otherwise a change to the answers during a game would reach the caller's list. A
// missing answer list stays missing.
Round::QuestionList copyOf(const std::vector<Question>& questions) {
    auto copy = std::make_shared<std::vector<Question>>(questions);
    for (Question& q : *copy)
        if (q.answers) q.answers = std::make_shared<std::vector<Answer>>(*q.answers);
    return copy;
}

}  // namespace authoring
