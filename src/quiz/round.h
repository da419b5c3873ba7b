#pragma once
// One quiz round as plain data and rules: the ordered questions and their bonus groups, the
// counters and the question limit, the question asked and its shuffled answers, each player's
// score and lives, judging a pick, running out of time, when the round moves on by itself, the
// turns, the two endings, the ranking and the high score. It calls no engine, scene or clock:
// the caller says how much time has passed, and owns the random generator.
//
// The quiz controller drives one Round and presents what each step decided; the authors'
// commands play rounds of their own (a flawless player for `zwquiz check`, blind players for
// `zwquiz simulate`).
//
// A round works on the question list it is given, as every holder of that list does: ordering
// and shuffling permute the list itself. It also keeps where each question and answer stood in
// the list as it was received, so that its state can be written out and read back onto a fresh
// copy of the same list (write, read). A copy of a Round shares its list; detached() gives one
// with a list of its own.
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/quiz_types.h"

namespace Owlery {

// The settings that decide how a round plays; the controller's fields of the same names.
struct RoundRules {
    bool playInTurns = true;
    float lives = 3;
    int maximumMistakes = 2;
    float bonusLoss = 0.5f;
    int firstQuestion = 1;
    bool randomizeQuestions = true;
    bool sortQuestions = true;
    bool randomizeAnswers = true;
    float timeFactor = 1;  // every question's time is multiplied by this
    // Right answers are counted for the victory screen only while the scene shows a progress row.
    bool countCorrectAnswers = true;
    bool keepHistory = true;  // the answer review's record of the questions asked
    bool operator==(const RoundRules&) const = default;
};

struct RoundPlayer {
    float score = 0;  // earned (the controller's scoreCount)
    // Where the score display comes to rest: it counts up to the earned score in whole numbers
    // and never goes down, so it settles on the earned score rounded up.
    float shown = 0;
    float lives = 3;
    bool livesEndGame = true;  // false: no lives bar, and the player plays on below 0 lives
    bool operator==(const RoundPlayer&) const = default;
};

// One question as it was asked in this round, for the answer review.
struct AskedQuestion {
    std::string question;
    std::string followup;
    std::vector<std::string> rightAnswers;
    std::vector<std::string> picked;  // the answers chosen, in order
    bool timedOut = false;
    int player = 0;  // index of the player it was asked to
    bool operator==(const AskedQuestion&) const = default;
};

enum class RoundEnding : std::uint8_t { None, GameOver, Victory };

// The interstitial step at the end of a game: when due, reload the ad if it has not loaded,
// otherwise show it if `show`.
struct AdStep {
    bool due = false;
    bool show = false;
};

// What one step of the round decided, for the presentation to show.
struct RoundEvents {
    bool right = false;          // a pick was judged right
    bool wrong = false;          // a pick was judged wrong
    bool questionEnded = false;  // the question closed for answers (the result shows)
    bool lifeLost = false;
    RoundEnding ended = RoundEnding::None;  // an ending sequence begins
    AdStep ad;
};

// The order of the victory table: slots sorted by score, highest first (equal scores in no
// promised order), and how many of the active slots share the top score.
struct Ranking {
    std::vector<int> order;  // order[row] = the slot shown in that row
    int winners = 1;
    // The winner mark stays on a row only for a top score above 0.
    bool isWinner(int row, float score) const { return score > 0 && row < winners; }
};

// A float's IEEE bits (the web build's library has no std::bit_cast).
inline std::uint32_t bitsOf(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Whether an order moves nothing (an empty one included).
bool isIdentity(const std::vector<int>& order);

class Round {
public:
    using Question = Types::Question;
    using Answer = Types::Answer;
    using QuestionList = std::shared_ptr<std::vector<Question>>;

    RoundRules rules;

    QuestionList questions;
    std::vector<RoundPlayer> players;  // every slot; the first numberOfPlayers play
    int numberOfPlayers = 4;
    int currentPlayer = 0;
    int currentQuestion = -1;  // index in `questions` of the question asked
    int questionsPerGroup = 2;
    int questionCount = 0;       // right answers in the current bonus group
    int questionNumber = 0;      // right answers in this game
    int questionLimit = 0;       // questions in a game; 0: no limit
    int questionLimitCount = 0;  // questions asked in a game with a limit
    int correctAnswers = 0;
    int mistakeCount = 0;  // wrong answers to the question asked
    float bonus = 0;       // what a right answer to the question asked pays now
    float timeLeft = 10;
    bool askingQuestion = false;
    bool timerRunning = false;
    RoundEnding ending = RoundEnding::None;
    bool turnPassed = false;  // the last move on handed the turn to another player
    float highScore = 0;
    std::vector<int> wrongPicks;  // answers of the question asked picked wrong, by position
    std::vector<AskedQuestion> history;

    bool isGameOver() const { return ending != RoundEnding::None; }
    int listLength() const { return questions ? int(questions->size()) : 0; }
    // The question at currentQuestion, or null outside the list.
    const Question* current() const;
    int answerCount() const;
    RoundPlayer* player();
    const RoundPlayer* player() const;

    // --- players ---
    // Takes `count` as the number of players (halves already rounded) and the group size as
    // that many times `perPlayer`; setUpPlayers then sets them up.
    void setNumberOfPlayers(int count, int perPlayer);
    // Lowers numberOfPlayers to the slots there are, gives every active player the rules'
    // lives (the last one first) and checks each one's lives; the first player begins.
    RoundEvents setUpPlayers();
    // The current player's lives: none left (with a lives bar) begins the game over.
    RoundEvents checkLives();

    // --- a game ---
    // Resets the game's counters; the question limit is clamped to `listLengthNow` (the list
    // the scene holds before a web list may replace it). `restartLimitCount`: the count of
    // questions asked starts again at 0.
    void begin(int listLengthNow, bool restartLimitCount);
    // Puts `list` in playing order: shuffled, then sorted by bonus (or, unsorted, asked straight
    // through as one group). The list becomes the round's; null is an empty list.
    void order(QuestionList list, std::mt19937_64& rng);
    // Takes `list` as the round's list as it stands now (one handed over by the scene, the wheel
    // or the web): where its questions and answers stand now is where they came from.
    void receive(QuestionList list);

    // First step of an ask: moves to the next question, or past the bonus group just done.
    // False when the game has ended: nothing more is asked.
    bool advance();
    // Whether the ask after advance() ends the game rather than showing a question.
    bool askEndsGame() const;
    // Second step of an ask: the question becomes the one asked (its answers shuffled, its time
    // set, its bonus taken), or the list or the question limit has run out and the victory
    // begins. `presented` says whether a question was put up.
    RoundEvents present(std::mt19937_64& rng, bool& presented);

    // Judges the answer at `answerIndex` of the question asked. Nothing happens (no event)
    // while no question is open or for an index without an answer.
    RoundEvents choose(int answerIndex);
    // Counts down the question's clock while it runs.
    void elapse(float seconds);
    // The clock runs and has reached 0.
    bool outOfTime() const { return timeLeft <= 0 && timerRunning; }
    // The time ran out: the current player loses a life and the question ends.
    RoundEvents timeUp();
    // Closes the question for answers.
    RoundEvents endQuestion();
    // Whether the round moves on by itself after the result (the question has a follow-up
    // text) rather than waiting for the player.
    bool movesOnByItself() const;
    // After the reveal: in turn play the next player's turn begins.
    void passTurn();
    // Whether the answer at `answerIndex` of the question asked was picked wrong already.
    bool tried(int answerIndex) const;
    // Where the question asked, and its answer now at `answerIndex`, stood in the list as the
    // round received it.
    int receivedQuestion() const;
    int receivedAnswer(int answerIndex) const;

    // --- the end ---
    // An ending sequence has begun (the first one to begin decides which).
    void finish(RoundEnding how);
    // Raises the high score to `score` when it is strictly higher; true when it did.
    bool raiseHighScore(float score);
    // The victory table's order for the slots' shown scores, of which the first `active` play.
    static Ranking rank(const std::vector<float>& scores, int active);

    // --- randomness ---
    // One forward Fisher-Yates pass: each position draws one integer from [position, length).
    template <class T>
    static void shuffle(std::vector<T>& v, std::mt19937_64& rng) {
        shuffleTracked(v, nullptr, rng);
    }
    static int draw(int lo, int hi, std::mt19937_64& rng);

    // --- copies and saved state ---
    // Everything but the rules, the list and where its questions came from starts afresh.
    void newGame();
    Round detached() const;
    bool operator==(const Round& other) const;

    // The round's state as bytes: versioned, compact, with a checksum.
    std::string write() const;
    // Reads what write() wrote onto `list`, which must be the list the round received, as it
    // was then (a level's list freshly read from its file); the list is put back into the
    // order the round had. Null with `why` on damaged or foreign bytes, or another list.
    static std::optional<Round> read(std::string_view bytes, QuestionList list, std::string* why = nullptr);
    // The state in what write() wrote, without a list (to show it): nothing is checked against a
    // list, the round has none, and its order of questions and answers is not kept.
    static std::optional<Round> peek(std::string_view bytes) { return read(bytes, nullptr); }
    // What `why` says when the bytes are sound but were written for another list, or the list changed since.
    static constexpr const char* kAnotherList = "the saved round was played on another question list";
    // A digest of the list as the round received it.
    std::uint64_t listFingerprint() const;
    static std::uint64_t fingerprintOf(const std::vector<Question>& list);

private:
    friend struct RoundCodec;
    // order_[i]: where the question now at i stood in the list as received; answerOrder_[k][j]:
    // where the answer now at j of the question received at k stood (empty: not moved).
    std::vector<int> order_;
    std::vector<std::vector<int>> answerOrder_;

    void track();
    void checkLives(RoundEvents& ev);
    void beginEnding(RoundEnding how, RoundEvents& ev);
    AskedQuestion* asked();
    void record(const Question& q);

    template <class T>
    static void shuffleTracked(std::vector<T>& v, std::vector<int>* moves, std::mt19937_64& rng) {
        const int n = int(v.size());
        for (int i = 0; i < n; ++i) {
            const int j = draw(i, n, rng);
            if (j == i) continue;
            std::swap(v[size_t(i)], v[size_t(j)]);
            if (moves) std::swap((*moves)[size_t(i)], (*moves)[size_t(j)]);
        }
    }
};

}  // namespace Owlery
