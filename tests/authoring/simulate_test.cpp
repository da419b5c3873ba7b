// zwquiz simulate: the picking rules, games whose end no shuffle changes (as the blind-player
// end-to-end test plays them in the game itself), the rules read from a layout, and the
// command's output and mistakes.
#include <gtest/gtest.h>

#include <sstream>

#include "authoring/commands.h"
#include "authoring/round_play.h"
#include "platform/core/engine.h"
#include "temp_dir.h"

using namespace authoring;

namespace {

using Owlery::Types::Answer;
using Owlery::Types::Question;

// `right` is an index into `answers`, and the comparison in the loop marks that one option; an
// index outside the list would leave the question without a right answer. The time of 20 matches
// the fixed Time that xmlOf writes.
Question question(const std::string& text, const std::vector<std::string>& answers, int right = 0, float bonus = 100) {
    Question q;
    q.question = text;
    q.bonus = bonus;
    q.time = 20;
    q.answers = std::make_shared<std::vector<Answer>>();
    for (size_t i = 0; i < answers.size(); ++i) q.answers->push_back({answers[i], int(i) == right});
    return q;
}

// The order a rule taps the options of one question in, asked as given (no shuffles).
std::vector<std::string> taps(const std::string& rule, const Question& q, std::mt19937_64& rng) {
    Owlery::Round r;
    r.rules.randomizeAnswers = false;
    // A list of one question. The steps go in this sequence because the picker and the loop below
    // read the question through r.current(), which has to be set and presented by then.
    r.order(std::make_shared<std::vector<Question>>(1, q), rng);
    r.advance();
    bool presented = false;
    r.present(rng, presented);
    // The picker fills this with option indexes, first tap first. It is called without a check, so
    // `rule` must be a name blindPicker knows; for a bad name the result is empty.
    std::vector<int> order;
    (*blindPicker(rule, nullptr))(r, r.answerCount(), rng, order);
    std::vector<std::string> out;
    for (int i : order) out.push_back((*r.current()->answers)[size_t(i)].answer);
    return out;
}

// Texts go in without escaping, so they must not hold characters such as & or <. The bonus is cut
// to a whole number, which is why the lists in these tests use whole bonuses.
std::string xmlOf(const std::vector<Question>& list) {
    std::string x = "<questions>";
    for (const Question& q : list) {
        x += "<record><Question>" + q.question + "</Question><Bonus>" + std::to_string(int(q.bonus)) +
             "</Bonus><Time>20</Time><Answers>";
        for (const Answer& a : *q.answers)
            x += std::string("<Answer correct=\"") + (a.isCorrect ? "True" : "False") + "\">" + a.answer + "</Answer>";
        x += "</Answers></record>";
    }
    return x + "</questions>";
}

struct Simulated {
    int status;
    zw::Json json;
    std::string err;
};

Simulated simulate(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = simulateCommand(args, out, err);
    // Parsing with exceptions off gives a discarded value when the output is not JSON, so a run
    // that ends in a mistake can still be checked by its status and error text.
    zw::Json j = zw::Json::parse(out.str(), nullptr, false);
    return {status, j, err.str()};
}

// `count` questions whose right answer is the rank-th longest of four (0: the longest).
std::vector<Question> ranked(float bonus, int rank, int count = 1) {
    // Kept across calls so that lists joined from several calls still have distinct question
    // texts: k grows by four per question, giving q4, q8, q12 and so on.
    static int k = 0;
    std::vector<Question> out;
    for (int n = 0; n < count; ++n) {
        std::vector<std::string> texts;
        // Lengths fall from five characters to two, so the index of an option is also its rank by
        // length. The first question gets "1xxxx", "2xxx", "3xx" and "4x"; the leading digit keeps
        // the options apart.
        for (int len = 4; len >= 1; --len) texts.push_back(std::to_string(++k % 10) + std::string(size_t(len), 'x'));
        out.push_back(question("q" + std::to_string(k), texts, rank, bonus));
    }
    return out;
}

std::vector<Question> joined(std::initializer_list<std::vector<Question>> parts) {
    std::vector<Question> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace

TEST(Simulate, TheNumberAnOptionHolds) {
    // An empty optional means that no number was found, which differs from 0. The cases pin down
    // that the first number wins, that full-width digits and minus signs count, and that a
    // trailing dot is dropped.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"12 個", 12}, {"約 3.5 公斤", 3.5}, {"１２０ 元", 120}, {"-5 度", -5}, {"零下－３度", -3},
        {"沒有", {}},  {"第2版第3刷", 2},    {"3.", 3},          {"", {}},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(numberIn(text), number) << text;
}

TEST(Simulate, EachRuleTapsInItsOwnOrder) {
    std::mt19937_64 rng(1);
    const Question words = question("哪一種水果是紅色的", {"蘋果", "紅色的草莓", "香蕉", "紅色水果"});
    // Lengths in characters are 5, 7, 3 and 5, so two options tie behind the shortest. 三百天 holds
    // no digits and comes last under both largest and smallest.
    const Question numbers = question("一年有幾天", {"365 天", "約 360 天", "三百天", "１２ 個月"});
    const struct {
        std::string rule;
        // Refers to the two questions above, which outlive the table.
        const Question& q;
        std::vector<std::string> first;  // the first taps, as far as no tie decides them
    } cases[] = {
        {"longest", words, {"紅色的草莓", "紅色水果"}},
        {"shortest", numbers, {"三百天"}},
        {"question", words, {"紅色水果", "紅色的草莓"}},
        {"central", words, {"紅色水果", "紅色的草莓", "蘋果", "香蕉"}},
        {"odd", numbers, {"１２ 個月"}},
        {"largest", numbers, {"365 天", "約 360 天", "１２ 個月", "三百天"}},
        {"smallest", numbers, {"１２ 個月", "約 360 天", "365 天", "三百天"}},
        {"shortest+largest", numbers, {"三百天", "365 天"}},
    };
    for (const auto& k : cases) {
        const std::vector<std::string> order = taps(k.rule, k.q, rng);
        // Has to stop the test on failure, because the next line takes a prefix of up to four
        // entries and would run past the end of a shorter order.
        ASSERT_EQ(order.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + long(k.first.size())), k.first) << k.rule;
    }
    std::string why;
    // An empty name, an unknown one, a plus sign with one side missing, and a known rule joined to
    // an unknown one.
    for (const char* bad : {"", "widest", "longest+", "+longest", "longest+widest"}) {
        EXPECT_FALSE(blindPicker(bad, &why)) << bad;
        EXPECT_FALSE(why.empty());
    }
}

TEST(Simulate, TiesLeftOverFallEitherWay) {
    // One generator serves all the draws; seeding it anew inside the loop would repeat the same
    // tie-break 2000 times.
    std::mt19937_64 rng(1);
    const Question q = question("?", {"aa", "bb", "c"});
    int aa = 0;
    for (int n = 0; n < 2000; ++n) {
        const std::vector<std::string> order = taps("longest", q, rng);
        aa += order[0] == "aa";
        EXPECT_EQ(order[2], "c");
    }
    // The standard deviation of the share over 2000 fair draws is about 0.011, so 0.05 leaves more
    // than four of them, and the fixed seed makes the outcome repeatable.
    EXPECT_NEAR(aa / 2000.0, 0.5, 0.05);
}

TEST(Simulate, GamesWhoseEndNoShuffleChanges) {
    zw::Engine context;
    TempDir dir;
    const struct {
        const char* name;
        std::vector<Question> list;
        // With two right answers ending a level, the sums are 2 * (100 + 200 + 300 + 400 + 500) =
        // 3000, half of that = 1500, 100 + 200 + 2 * 300 = 900, and 1000 + 1799 / 2 = 1899.5.
        float score;
        // Independent of the pass mark: 1500 is a victory below 1900, while the last case reaches
        // 1900 and still loses its three lives.
        bool victory;
    } cases[] = {
        {"the limit, the longest right: ten asked at full bonus",
         joined({ranked(100, 0, 3), ranked(200, 0, 3), ranked(300, 0, 3), ranked(400, 0, 3), ranked(500, 0, 3)}), 3000,
         true},
        {"the limit, the next longest right: the second tap earns half",
         joined({ranked(100, 1, 3), ranked(200, 1, 3), ranked(300, 1, 3), ranked(400, 1, 3), ranked(500, 1, 3)}), 1500,
         true},
        {"every question lost: three lives, nothing earned", ranked(100, 2, 15), 0, false},
        {"right answers count across levels: one right at 200 ends that level",
         joined({ranked(100, 0), ranked(100, 2), ranked(200, 0, 3), ranked(300, 0, 2)}), 900, true},
        {"1899.5 earned shows as 1900, which is what the store keeps",
         joined({ranked(1000, 0), ranked(1799, 1), ranked(5000, 2, 3)}), 1900, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string file = dir.write("list.xml", xmlOf(k.list));
        // Thirty shuffled games have to agree, which the equal minimum and maximum below check.
        const Simulated run = simulate({"--rule", "longest", "--games", "30", "--seed", "4", file});
        // The JSON is indexed below through a const value, which needs the keys to exist, so a
        // failed run must end the test here.
        ASSERT_EQ(run.status, kCommandOk) << run.err;
        const zw::Json& list = run.json["lists"][0];
        EXPECT_EQ(list["score"]["min"].get<float>(), k.score);
        EXPECT_EQ(list["score"]["max"].get<float>(), k.score);
        EXPECT_EQ(list["passRate"].get<double>(), k.score >= 1900 ? 1.0 : 0.0);
        EXPECT_EQ(list["victories"].get<int>(), k.victory ? 30 : 0);
    }
}

TEST(Simulate, TheRulesComeFromTheLayoutOverTheControllerDefaultsAndTheCommandLine) {
    const zw::Json layout = zw::Json::parse(R"({"name": "QuizLevel", "children": [{"name": "GameController",
        "components": [{"type": "AudioSource"}, {"type": "OWLGameController", "questionLimit": 7, "bonusLoss": 0.25,
        "answerObjects": ["@A", "@B", "@C"]}]}]})");
    std::string why;
    std::optional<LevelRules> r = rulesOfLayout(layout, &why);
    ASSERT_TRUE(r) << why;
    EXPECT_EQ(r->questionLimit, 7);
    EXPECT_EQ(r->round.bonusLoss, 0.25f);
    // Counted from the three entries of answerObjects. The two checks that follow cover fields the
    // layout leaves out, so they show the defaults.
    EXPECT_EQ(r->answerButtons, 3);
    EXPECT_EQ(r->questionsPerGroup, 2);
    EXPECT_EQ(r->round.lives, 3);
    EXPECT_TRUE(setRule(*r, "lives", "5", &why));
    EXPECT_EQ(r->round.lives, 5);
    // A value of the wrong kind is refused just as an unknown rule name is.
    EXPECT_FALSE(setRule(*r, "lives", "true", &why));
    EXPECT_FALSE(setRule(*r, "speed", "1", &why));
    // A layout without a controller yields no rules at all, not a set of defaults.
    EXPECT_FALSE(rulesOfLayout(zw::Json::parse(R"({"children": []})"), &why));
}

TEST(Simulate, ItsOutputAndItsMistakes) {
    zw::Engine context;
    TempDir dir;
    // Twelve questions at one bonus make a single level, so two right answers end the game at 200
    // however many questions remain.
    const std::string good = dir.write("good.xml", xmlOf(ranked(100, 0, 12)));
    const std::string empty = dir.write("empty.xml", "<questions></questions>");
    const std::string broken = dir.write("broken.xml", "<questions><record>");

    Simulated run = simulate({"--games", "10", "--set", "questionLimit=0", good, empty});
    ASSERT_EQ(run.status, kCommandOk) << run.err;
    EXPECT_EQ(run.json["rule"], "longest");
    EXPECT_EQ(run.json["games"], 10);
    EXPECT_EQ(run.json["rules"]["questionLimit"], 0);
    EXPECT_EQ(run.json["lists"][0]["questions"], 12);
    EXPECT_EQ(run.json["lists"][0]["score"]["max"], 200);  // two right at the only level
    // An empty list is reported as not played and does not turn the status into a failure.
    EXPECT_FALSE(run.json["lists"][1]["played"].get<bool>());

    // The broken list comes first to show that the command still goes on to the next one, although
    // the final status is a failure.
    run = simulate({broken, good});
    EXPECT_EQ(run.status, kCommandFailed);
    EXPECT_FALSE(run.json["lists"][0]["readable"].get<bool>());
    EXPECT_GT(run.json["lists"][0]["error"]["line"].get<int>(), 0);
    EXPECT_TRUE(run.json["lists"][1]["readable"].get<bool>());

    // No arguments, zero games, an unknown rule, an unknown setting, and an option without its
    // value.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"--games", "0", good}, {"--rule", "widest", good}, {"--set", "speed=2", good}, {"--seed"}})
        EXPECT_EQ(simulate(args).status, kCommandUsage) << (args.empty() ? "no arguments" : args[0]);
    // A layout that cannot be read counts as a failed run, not as wrong usage.
    EXPECT_EQ(simulate({"--layout", dir.file("none.json"), good}).status, kCommandFailed);
}
