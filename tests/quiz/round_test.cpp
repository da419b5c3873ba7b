// The round model on its own: tables of a list, settings and the moves of each question, and
// what the round comes to (questions asked, scores, lives, the ending and its ad step); the
// ranking and the high score; its state written out and read back, and refused when damaged.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>

#include "quiz/round.h"

namespace {

using Owlery::AskedQuestion;
using Owlery::Round;
using Owlery::RoundEnding;
using Owlery::RoundEvents;
using Owlery::RoundPlayer;
using Owlery::Types::Answer;
using Owlery::Types::Question;

// One row of a question table. The defaults let a table say only what matters: `Q{10}` has answer
// 0 right, ten seconds and no followup, and `{10, {1, 3}}` makes answers 1 and 3 right instead.
struct Q {
    float bonus;
    std::vector<int> right = {0};  // of four answers
    std::string followup = "";
    float time = 10;
};

// Each call builds a new list with its own answers, so two calls with the same table give equal
// contents at different addresses. Texts are numbered from 1 in table order: the third answer of
// the first row is "q1a2", which still identifies it after the answers have been shuffled.
Round::QuestionList listOf(const std::vector<Q>& qs) {
    auto list = std::make_shared<std::vector<Question>>();
    int k = 0;
    for (const Q& q : qs) {
        Question r;
        r.question = "q" + std::to_string(++k);
        r.bonus = q.bonus;
        r.time = q.time;
        r.followup = q.followup;
        r.answers = std::make_shared<std::vector<Answer>>();
        for (int i = 0; i < 4; ++i)
            r.answers->push_back(
                {r.question + "a" + std::to_string(i), std::find(q.right.begin(), q.right.end(), i) != q.right.end()});
        list->push_back(std::move(r));
    }
    return list;
}

// Cases set these with designated initializers, so a case must name members in the order declared
// here; what it leaves out keeps the default.
struct Settings {
    int players = 1;
    int perGroup = 2;
    int limit = 0;
    bool sort = true;
    bool shuffle = true;
    // Counts from 1: with 3, the unsorted list 20, 10, 30, 10, 20, 10 opens at 30. A value of 0 is
    // expected to begin at the start, as 1 does.
    int first = 1;
    // With 2, the first wrong pick on a question halves its bonus and the second closes it for a
    // life; with 1, the first already does.
    int maxMistakes = 2;
    bool livesBar = true;
};

// Brings a round to the point just before its first question. Rules, limit and players are filled
// in first, so the set-up calls below find them in place; the caller still has to call advance and
// present.
Round started(const std::vector<Q>& qs, const Settings& s, std::mt19937_64& rng) {
    Round r;
    r.rules.sortQuestions = s.sort;
    r.rules.randomizeQuestions = s.shuffle;
    r.rules.firstQuestion = s.first;
    r.rules.maximumMistakes = s.maxMistakes;
    r.questionLimit = s.limit;
    // Everyone starts with three lives, the number from which the expected lives in the cases
    // count down.
    r.players.assign(size_t(s.players), RoundPlayer{0, 0, 3, s.livesBar});
    r.setNumberOfPlayers(s.players, s.perGroup);
    r.setUpPlayers();
    auto list = listOf(qs);
    r.begin(int(list->size()), true);
    r.order(list, rng);
    return r;
}

// The first answer of the question asked that is right (or wrong and not tried yet).
int pickOf(const Round& r, bool right) {
    // Picks go by the answer's flag and not by a fixed index, because presenting a question moves
    // its answers around.
    for (int i = 0; i < r.answerCount(); ++i)
        if ((*r.current()->answers)[size_t(i)].isCorrect == right && !r.tried(i)) return i;
    // The callers hand this on unchecked, so a move string may ask only for a kind of answer the
    // question still has: with one right answer of four, at most three 'W'.
    return -1;
}

struct Outcome {
    std::vector<float> asked;  // the bonus of each question put up
    RoundEvents last;          // what the last step decided
    bool adDue = false, adShows = false;
};

// Plays one move string per question ('R' right, 'W' wrong, 'T' the time runs out), asking
// the next question before each; then asks once more unless the game has ended or `askAfter`
// is off.
Outcome play(Round& r, const std::vector<std::string>& moves, std::mt19937_64& rng, bool askAfter = true) {
    // The ad fields are copied only from a step that reports an ending, so steps after or before
    // it cannot overwrite them.
    Outcome o;
    auto ask = [&] {
        if (!r.advance()) return false;
        bool presented = false;
        o.last = r.present(rng, presented);
        if (o.last.ended != RoundEnding::None) o.adDue = o.last.ad.due, o.adShows = o.last.ad.show;
        // Recorded before the game-over check below, since a question can be put up by the very
        // ask that ends the game: with a limit of five, six bonuses are listed. This is the
        // question's own bonus, not the one halved by wrong picks.
        if (presented) o.asked.push_back(r.current()->bonus);
        return presented && !r.isGameOver();
    };
    for (const std::string& m : moves) {
        // Stopping here is normal: move lists may be longer than the round, as with eight 'R' for
        // a round that asks five questions.
        if (!ask()) return o;
        for (char c : m) {
            if (c == 'T') {
                // Takes off exactly what is left on the clock before reporting the time as up, so
                // 'T' works the same after a wrong pick as on a new question.
                r.elapse(r.timeLeft);
                o.last = r.timeUp();
            } else {
                o.last = r.choose(pickOf(r, c == 'R'));
            }
            if (o.last.ended != RoundEnding::None) o.adDue = o.last.ad.due, o.adShows = o.last.ad.show;
        }
        // A move string must close its question. A lone 'W' does so in turn play or with one
        // mistake allowed, but fails here for a single player who may make two.
        EXPECT_FALSE(r.askingQuestion) << "moves '" << m << "' left the question open";
        r.passTurn();
    }
    // The extra ask shows what follows the last move. The case with the single move "R" lists the
    // bonuses 20 and 10 because of it: the first was answered, the second only put up.
    if (askAfter && !r.isGameOver()) ask();
    return o;
}

// Sorted, this is three questions of 10, two of 20 and one of 30; the unsorted cases rely on the
// order as written.
std::vector<Q> groups() { return {{20}, {10}, {30}, {10}, {20}, {10}}; }

TEST(Round, PlaysByTheRules) {
    struct Case {
        const char* name;
        std::vector<Q> list;
        Settings setup;
        std::vector<std::string> moves;
        // Bonuses and not texts, because questions of equal bonus may come in any order after a
        // shuffle.
        std::vector<float> asked;
        std::vector<float> scores;  // earned, per player
        std::vector<float> lives;
        RoundEnding ending;
        bool adDue = false, adShows = false;
    };
    // More moves than any case using it needs; play stops when the round does.
    const std::vector<std::string> allRight(8, "R");
    // Two rows traced. "WR", "WW", "R" at 100 each: the first pays 50 after one mistake, the
    // second pays nothing and takes a life, the third pays 100, giving 150 points and 2 lives.
    // Turn play with "W", "R", "R", "R" at 10 each: the first player misses, then the turns
    // alternate, so the first ends with 10 and the second with 20.
    const Case cases[] = {
        {"enough right answers skip the rest of a bonus level",
         groups(),
         {},
         allRight,
         {10, 10, 20, 20, 30},
         {90},
         {3},
         RoundEnding::Victory,
         true,
         true},
        {"only right answers count towards the group",
         groups(),
         {.maxMistakes = 1},
         {"W", "R", "R", "R", "R", "R"},
         {10, 10, 10, 20, 20, 30},
         {90},
         {2},
         RoundEnding::Victory,
         true,
         true},
        {"unsorted: one group, asked straight through from the first question",
         groups(),
         {.perGroup = 1, .sort = false, .shuffle = false, .first = 3},
         allRight,
         {30, 10, 20, 10},
         {70},
         {3},
         RoundEnding::Victory,
         true,
         true},
        {"a first question before the list begins at its start",
         groups(),
         {.sort = false, .shuffle = false, .first = 0},
         {"R"},
         {20, 10},
         {20},
         {3},
         RoundEnding::None},
        {"groups of no question begin at the first question",
         groups(),
         {.perGroup = 0, .shuffle = false},
         {"R"},
         {10, 20},
         {10},
         {3},
         RoundEnding::None},
        {"a wrong answer halves the bonus; two cost a life and pay nothing",
         {{100}, {100}, {100}},
         {.sort = false},
         {"WR", "WW", "R"},
         {100, 100, 100},
         {150},
         {2},
         RoundEnding::Victory,
         true,
         true},
        {"the time running out costs one life and pays nothing",
         {{100}, {100}},
         {.sort = false},
         {"T", "WT"},
         {100, 100},
         {0},
         {1},
         RoundEnding::Victory,
         true,
         true},
        {"the last life lost is a game over, with no ad for five right answers",
         std::vector<Q>(9, Q{10}),
         {.perGroup = 9},
         {"R", "R", "R", "R", "R", "T", "WW", "T"},
         {10, 10, 10, 10, 10, 10, 10, 10},
         {50},
         {0},
         RoundEnding::GameOver,
         true,
         false},
        {"six right answers before the game over show the ad",
         std::vector<Q>(9, Q{10}),
         {.perGroup = 9},
         {"R", "R", "R", "R", "R", "R", "T", "T", "T"},
         {10, 10, 10, 10, 10, 10, 10, 10, 10},
         {60},
         {0},
         RoundEnding::GameOver,
         true,
         true},
        {"without a lives bar the lives never end the game",
         {{10}, {10}, {10}, {10}},
         {.perGroup = 4, .livesBar = false},
         {"T", "T", "T", "T"},
         {10, 10, 10, 10},
         {0},
         {-1},
         RoundEnding::Victory,
         true,
         true},
        {"a limit of five asks five; the sixth ask is the victory, without the ad",
         std::vector<Q>(8, Q{10}),
         {.perGroup = 8, .limit = 5},
         allRight,
         {10, 10, 10, 10, 10, 10},
         {50},
         {3},
         RoundEnding::Victory,
         false,
         true},
        {"a limit of six shows the ad at the seventh ask",
         std::vector<Q>(8, Q{10}),
         {.perGroup = 8, .limit = 6},
         allRight,
         {10, 10, 10, 10, 10, 10, 10},
         {60},
         {3},
         RoundEnding::Victory,
         true,
         true},
        {"a limit as long as the list ends once, at the list's end",
         std::vector<Q>(3, Q{10}),
         {.perGroup = 3, .limit = 3},
         allRight,
         {10, 10, 10},
         {30},
         {3},
         RoundEnding::Victory,
         true,
         true},
        {"two right answers: either one scores",
         {{10, {1, 3}}, {10, {1, 3}}},
         {},
         {"R", "R"},
         {10, 10},
         {20},
         {3},
         RoundEnding::Victory,
         true,
         true},
        {"turn play: a wrong answer ends the question and passes the turn",
         std::vector<Q>(4, Q{10}),
         {.players = 2, .perGroup = 2},
         {"W", "R", "R", "R"},
         {10, 10, 10, 10},
         {10, 20},
         {3, 3},
         RoundEnding::Victory,
         true,
         true},
        {"turn play with one mistake allowed: the wrong answer costs a life",
         std::vector<Q>(4, Q{10}),
         {.players = 2, .perGroup = 2, .maxMistakes = 1},
         {"W", "R", "R", "R"},
         {10, 10, 10, 10},
         {10, 20},
         {2, 3},
         RoundEnding::Victory,
         true,
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Several seeds, so that an expectation holding only for one lucky shuffle shows up.
        for (std::uint64_t seed : {1, 2, 3}) {
            std::mt19937_64 rng(seed);
            Round r = started(k.list, k.setup, rng);
            const Outcome o = play(r, k.moves, rng);
            EXPECT_EQ(o.asked, k.asked);
            std::vector<float> scores, lives;
            for (const RoundPlayer& p : r.players) scores.push_back(p.score), lives.push_back(p.lives);
            EXPECT_EQ(scores, k.scores);
            EXPECT_EQ(lives, k.lives);
            EXPECT_EQ(r.ending, k.ending);
            EXPECT_EQ(o.adDue, k.adDue);
            // Whether the ad shows matters only where one is due, so the last flag of the
            // limit-of-five row is not compared.
            if (k.adDue) {
                EXPECT_EQ(o.adShows, k.adShows);
            }
        }
    }
}

TEST(Round, ThePickJudgesTheAnswerShownAndTheAnswersMoveAtEveryAsk) {
    std::mt19937_64 rng(7);
    Round r = started(std::vector<Q>(1, Q{10, {2}}), {}, rng);
    std::set<std::string> firsts;
    for (int n = 0; n < 40; ++n) {
        // Puts the round back before its only question, so that each pass asks it afresh instead
        // of running off the end of the list.
        r.currentQuestion = -1;
        r.questionCount = 0;
        ASSERT_TRUE(r.advance());
        bool presented = false;
        r.present(rng, presented);
        ASSERT_TRUE(presented);
        const auto& answers = *r.current()->answers;
        firsts.insert(answers[0].answer);
        const int right = pickOf(r, true);
        // The text was tied to the right answer when the list was built, so this shows that flag
        // and text moved together.
        EXPECT_EQ(answers[size_t(right)].answer, "q1a2");
        EXPECT_TRUE(r.choose(right).right);
    }
    // Each of the four answers must have come first at least once. With an even shuffle, a given
    // one stays away from first place in 40 asks about once in 100,000 runs, and the fixed seed
    // makes the run repeatable.
    EXPECT_EQ(firsts.size(), 4u);
}

TEST(Round, TheShownScoreSettlesOnTheEarnedScoreRoundedUp) {
    std::mt19937_64 rng(1);
    // Sorting and shuffling are off so that the two questions of 125 are the ones answered: 62.5
    // after a mistake plus 125 makes 187.5. The third is only put up.
    Round r = started({{125}, {125}, {1799}}, {.perGroup = 1, .sort = false, .shuffle = false}, rng);
    play(r, {"WR", "R"}, rng);
    EXPECT_EQ(r.players[0].score, 187.5f);
    EXPECT_EQ(r.players[0].shown, 188);
}

TEST(Round, AnOpenQuestionTakesOnePickAtATimeAndNoneAfterTheEnd) {
    std::mt19937_64 rng(1);
    Round r = started({{100}, {100}}, {.sort = false}, rng);
    EXPECT_FALSE(r.choose(0).right || r.choose(0).wrong);  // nothing asked yet
    ASSERT_TRUE(r.advance());
    bool presented = false;
    r.present(rng, presented);
    // Valid indices are 0 to 3; one past the end must be ignored and not count as a mistake.
    EXPECT_FALSE(r.choose(4).wrong);  // no fifth answer
    EXPECT_TRUE(r.choose(pickOf(r, false)).wrong);
    EXPECT_EQ(r.bonus, 50);
    EXPECT_TRUE(r.askingQuestion);
    EXPECT_EQ(r.history.back().picked.size(), 1u);
    EXPECT_TRUE(r.choose(pickOf(r, true)).questionEnded);
    EXPECT_FALSE(r.choose(0).right || r.choose(0).wrong);  // closed
    // A time-up arriving after the answer must not cost a life for a question already closed.
    EXPECT_FALSE(r.timeUp().lifeLost);                     // its clock stopped
}

TEST(Round, TheVictoryTableRanksByScoreAndCountsTheWinners) {
    struct Case {
        std::vector<float> scores;
        int active;
        // Left empty where a tie makes the order open: with 10, 30, 30, 30 any of slots 1 to 3 may
        // come first, and only the falling order of scores is checked.
        std::vector<int> firstRows;  // the slots of the first rows, as far as they are certain
        int winners;
        bool firstKeepsMark;
    };
    // A top score of 0 still counts both players as winners but gives the first row no mark. In
    // the last row, slots 1 and 3 hold -1 and only two players are active, so slots 2 and 0 lead
    // the table.
    const Case cases[] = {
        {{40}, 1, {0}, 1, true},
        {{0, 0}, 2, {}, 2, false},
        {{10, 30, 30, 30}, 4, {}, 3, true},
        {{5, -1, 7, -1}, 2, {2, 0}, 1, true},
    };
    for (const Case& k : cases) {
        const Owlery::Ranking r = Round::rank(k.scores, k.active);
        for (size_t i = 0; i < k.firstRows.size(); ++i) EXPECT_EQ(r.order[i], k.firstRows[i]);
        for (size_t i = 1; i < r.order.size(); ++i)
            EXPECT_GE(k.scores[size_t(r.order[i - 1])], k.scores[size_t(r.order[i])]);
        EXPECT_EQ(r.winners, k.winners);
        EXPECT_EQ(r.isWinner(0, k.scores[size_t(r.order[0])]), k.firstKeepsMark);
    }
}

TEST(Round, TheHighScoreRisesOnlyForAHigherScore) {
    Round r;
    r.highScore = 1900;
    // An equal score is not a new high score.
    EXPECT_FALSE(r.raiseHighScore(1900));
    EXPECT_TRUE(r.raiseHighScore(1900.5f));
    EXPECT_EQ(r.highScore, 1900.5f);
}

// --- written out and read back ----------------------------------------------------------------

std::vector<Q> savedList() { return {{10}, {10, {1, 2}, "so"}, {20}, {20}, {30, {3}}, {30}}; }

// A round in the middle of its third question: one right, one ended by a wrong pick in turn
// play, then, turns off, a wrong pick on the open question and three seconds gone.
Round midQuestion(std::mt19937_64& rng) {
    Round r = started(savedList(), {.players = 2}, rng);
    // The extra ask is off because the third question is put up by hand below and has to stay
    // open.
    play(r, {"R", "W"}, rng, false);
    r.advance();
    bool presented = false;
    r.present(rng, presented);
    // Must come before the pick: in turn play a wrong pick would close the question, as it did for
    // the second one.
    r.rules.playInTurns = false;
    r.choose(pickOf(r, false));
    r.elapse(3);
    return r;
}

// The moves after the save, the same for the original and the copy read back.
std::vector<float> finish(Round& r, std::mt19937_64 rng) {
    // Closes the question left open by the save and passes the turn by hand, since play does that
    // only for questions it asks itself.
    r.choose(pickOf(r, true));
    r.passTurn();
    // "WR" works only with turn play off, so the copy also has to have brought that rule back.
    play(r, {"R", "WR", "R", "R"}, rng);
    return {r.players[0].score, r.players[1].score, r.players[0].lives, float(r.ending), float(r.history.size())};
}

TEST(Round, ItsStateIsReadBackOntoAFreshListExactly) {
    std::mt19937_64 rng(5);
    Round saved = midQuestion(rng);
    ASSERT_TRUE(saved.askingQuestion);
    const std::string bytes = saved.write();
    // The questions are handed to read separately, so the state is expected to stay small.
    EXPECT_LT(bytes.size(), 400u);

    std::string why;
    std::optional<Round> back = Round::read(bytes, listOf(savedList()), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_TRUE(*back == saved);
    // The copy must stand on the list given to read; the equality above therefore cannot come from
    // a shared pointer.
    EXPECT_NE(back->questions, saved.questions);
    EXPECT_EQ(back->current()->question, saved.current()->question);
    // The fresh list has its answers in table order, while the saved question was shuffled when
    // put up. Equal texts at each index show that the shuffled order was restored.
    for (int i = 0; i < saved.answerCount(); ++i)
        EXPECT_EQ((*back->current()->answers)[size_t(i)].answer, (*saved.current()->answers)[size_t(i)].answer);
    EXPECT_EQ(back->timeLeft, 7);
    EXPECT_EQ(back->wrongPicks, saved.wrongPicks);
    EXPECT_EQ(back->write(), bytes);

    // The generator is passed by value, so both rounds play on with the same random numbers and
    // neither call disturbs the other.
    EXPECT_EQ(finish(*back, rng), finish(saved, rng));
    // Guards against an equality that holds for any two rounds.
    EXPECT_FALSE(*back == midQuestion(rng));
}

TEST(Round, AFreshRoundAndACopyCompareEqualAndADetachedCopyPlaysAlone) {
    std::mt19937_64 rng(3);
    Round r = started(savedList(), {}, rng);
    Round shared = r;
    Round own = r.detached();
    EXPECT_TRUE(shared == r);
    EXPECT_TRUE(own == r);
    EXPECT_NE(own.questions, r.questions);
    play(own, {"R"}, rng);
    EXPECT_FALSE(own == r);
    // A round that never had a list can be written, and read back with none.
    EXPECT_EQ(Round::read(Round().write(), nullptr).value(), Round());
}

// The common CRC-32 as used by zip and PNG, bit by bit: lowest bit first, starting from all ones
// and inverted at the end. It has to match the checksum that write appends, or the resealed cases
// would be refused for that alone.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

// The body changed and sealed again with a sound checksum.
std::string resealed(std::string bytes, const std::function<void(std::string&)>& change) {
    // The last four bytes are the checksum, so the input must have at least four.
    std::string body = bytes.substr(0, bytes.size() - 4);
    change(body);
    const std::uint32_t c = crc32(body);
    // Lowest byte first, the order in which read expects it.
    for (int i = 0; i < 4; ++i) body.push_back(char(c >> (8 * i)));
    return body;
}

TEST(Round, DamagedOrForeignStateIsRefused) {
    std::mt19937_64 rng(5);
    const std::string bytes = midQuestion(rng).write();
    // A refusal counts only if it also gives a reason. Without a list of its own, a call is tried
    // against a fresh copy of the list the state was saved with.
    auto refused = [&](const std::string& b, Round::QuestionList list = nullptr) {
        std::string why;
        const bool ok = Round::read(b, list ? list : listOf(savedList()), &why).has_value();
        return !ok && !why.empty();
    };
    for (size_t n = 0; n < bytes.size(); ++n) EXPECT_TRUE(refused(bytes.substr(0, n))) << "cut at " << n;
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string b = bytes;
        // Flips a single bit, which a CRC-32 detects wherever it falls, the checksum's own bytes
        // included.
        b[i] = char(b[i] ^ 0x10);
        EXPECT_TRUE(refused(b)) << "byte " << i;
    }
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
    };
    // These changes are sealed with a matching checksum, so the refusal has to come from checking
    // the magic at byte 0, the version at byte 4 or the length.
    const Case cases[] = {
        {"another version", [](std::string& b) { b[4] = 2; }},
        {"a byte too many", [](std::string& b) { b.push_back(0); }},
        {"a byte too few", [](std::string& b) { b.pop_back(); }},
        {"another magic", [](std::string& b) { b[0] = 'X'; }},
    };
    for (const Case& k : cases) EXPECT_TRUE(refused(resealed(bytes, k.change))) << k.name;

    std::vector<Q> other = savedList();
    // The bytes are intact here and the list has the same length; one bonus of 31 instead of 30
    // must be enough to tell that the state belongs to another list.
    other[4].bonus = 31;
    EXPECT_TRUE(refused(bytes, listOf(other)));
    // Now the list is also one question short.
    other.pop_back();
    EXPECT_TRUE(refused(bytes, listOf(other)));
}

}  // namespace
