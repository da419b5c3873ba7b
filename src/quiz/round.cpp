/*
 * Plays a quiz by its rules alone: questions, answers, clock, lives, scores and turns change here
 * as plain state, and the steps report what happened through RoundEvents. A question passes
 * through advance(), which moves the index, then present(), which starts its clock, then choose()
 * or elapse() and timeUp(), which close it through endQuestion(). The question list is shared and
 * reordered in place, so order_ and answerOrder_ record where its items stood when received. The
 * fingerprint uses them to undo the moves, so a shuffled list is still recognised.
 */
#include "quiz/round.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace Owlery {

// An empty order counts as unmoved, as {0, 1, 2} does; {1, 0} does not.
bool isIdentity(const std::vector<int>& order) {
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != int(i)) return false;
    return true;
}

// --- reading the state ------------------------------------------------------------------------

const Round::Question* Round::current() const {
    // The index may stand outside the list: begin() leaves it at -1 when firstQuestion is 1, and
    // it equals the length once the last question is passed. Both give null here.
    if (!questions || currentQuestion < 0 || currentQuestion >= int(questions->size())) return nullptr;
    return &(*questions)[size_t(currentQuestion)];
}

// Gives 0 for no question and for a question without an answer list, so choose() rejects any index
// in both cases.
int Round::answerCount() const {
    const Question* q = current();
    return q && q->answers ? int(q->answers->size()) : 0;
}

// Null when the round has no players; scoring and lives are then skipped while the questions go
// on.
RoundPlayer* Round::player() {
    if (currentPlayer < 0 || currentPlayer >= int(players.size())) return nullptr;
    return &players[size_t(currentPlayer)];
}

const RoundPlayer* Round::player() const { return const_cast<Round*>(this)->player(); }

// The newest history entry, or null when nothing was recorded. The pointer does not outlast the
// next change to `history`.
AskedQuestion* Round::asked() { return history.empty() ? nullptr : &history.back(); }

// choose() does not look here itself: picking the same wrong answer again counts as another
// mistake.
bool Round::tried(int answerIndex) const {
    return std::find(wrongPicks.begin(), wrongPicks.end(), answerIndex) != wrongPicks.end();
}

int Round::receivedQuestion() const {
    if (!current()) return -1;
    // order_[i] is the received position of the question now at i. Received as A B C and now
    // standing C A B, the order is {2, 0, 1}, so index 0 gives 2. Sizes that differ mean the list
    // was not ordered, and the index is its own answer.
    return order_.size() == questions->size() ? order_[size_t(currentQuestion)] : currentQuestion;
}

int Round::receivedAnswer(int answerIndex) const {
    if (!current() || answerOrder_.size() != questions->size()) return answerIndex;
    // answerOrder_ is indexed by the question's received position, not its present one, so moving
    // questions about leaves it valid. An entry stays empty until its answers are shuffled, and
    // the index then comes back unchanged.
    const std::vector<int>& moves = answerOrder_[size_t(receivedQuestion())];
    return answerIndex >= 0 && answerIndex < int(moves.size()) ? moves[size_t(answerIndex)] : answerIndex;
}

bool Round::movesOnByItself() const {
    const Question* q = current();
    return q && !q->followup.empty();
}

// --- players ------------------------------------------------------------------------------------

void Round::setNumberOfPlayers(int count, int perPlayer) {
    numberOfPlayers = count;
    // Three players with two questions each need 6 right answers to finish a bonus level. order()
    // replaces this with the list's length when the questions are not sorted.
    questionsPerGroup = count * perPlayer;
}

RoundEvents Round::setUpPlayers() {
    RoundEvents ev;
    const int slots = int(players.size());
    // More players than slots are cut to the slots. questionsPerGroup keeps the value worked out
    // from the number asked for.
    if (slots < numberOfPlayers) numberOfPlayers = slots;
    if (slots == 0) return ev;
    // -1 marks a slot out of play.
    for (int i = slots - 1; i >= 0; --i) players[size_t(i)].shown = i < numberOfPlayers ? 0.0f : -1.0f;
    for (int i = numberOfPlayers - 1; i >= 0; --i) {
        // checkLives() looks at the current player, so the turn visits each player in play before
        // it settles on the first. Starting with no lives can therefore end the game already here.
        currentPlayer = i;
        players[size_t(i)].lives = rules.lives;
        checkLives(ev);
    }
    currentPlayer = 0;
    return ev;
}

RoundEvents Round::checkLives() {
    RoundEvents ev;
    checkLives(ev);
    return ev;
}

void Round::finish(RoundEnding how) {
    // The first ending stands: a victory reached after a game over does not replace it.
    if (ending == RoundEnding::None) ending = how;
}

void Round::checkLives(RoundEvents& ev) {
    const RoundPlayer* p = player();
    // A player whose lives do not end the game plays on, even below zero lives.
    if (!p || !p->livesEndGame || p->lives > 0) return;
    // The interstitial shows at a game over only after more than five right answers.
    ev.ad = {true, questionNumber > 5};
    beginEnding(RoundEnding::GameOver, ev);
}

void Round::beginEnding(RoundEnding how, RoundEvents& ev) {
    finish(how);
    // Reports the ending just reached, even where finish() kept an earlier one.
    ev.ended = how;
}

// --- a game -------------------------------------------------------------------------------------

void Round::begin(int listLengthNow, bool restartLimitCount) {
    ending = RoundEnding::None;
    questionCount = 0;
    questionNumber = 0;
    // With firstQuestion 1 this is -1, which the first advance() turns into 0.
    currentQuestion = rules.firstQuestion - 2;  // asking first advances the index
    // A limit of 10 on a list of 6 becomes 6, and a negative one becomes 0, which means no limit.
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    questionLimit = std::clamp(questionLimit, 0, std::max(listLengthNow, 0));
    if (restartLimitCount) questionLimitCount = 0;
}

void Round::order(QuestionList list, std::mt19937_64& rng) {
    // Compared before the list is moved from. A null list is replaced by an empty one, so the rest
    // can work on `questions` without a check.
    const bool sameList = list && list == questions;
    questions = list ? std::move(list) : std::make_shared<std::vector<Question>>();
    std::vector<Question>& v = *questions;
    const int n = int(v.size());
    // A list ordered again by the same round is still the list it received: what it has moved
    // so far stays counted. Any other list is received as it stands now.
    if (!sameList || order_.size() != size_t(n) || answerOrder_.size() != size_t(n)) {
        order_.resize(size_t(n));
        std::iota(order_.begin(), order_.end(), 0);
        answerOrder_.assign(size_t(n), {});
    }
    // Shuffling comes before sorting, so the sort by bonus has the last word and the shuffle can
    // only vary questions of equal bonus. The ascending order matters to advance(), which searches
    // forward for a higher bonus.
    if (rules.randomizeQuestions) shuffleTracked(v, &order_, rng);
    if (rules.sortQuestions) {
        // Sorted through positions, so that where each question came from is kept with it.
        std::vector<int> by(static_cast<size_t>(n));
        // After the sort, by[k] is the present position of the question that belongs at k.
        std::iota(by.begin(), by.end(), 0);
        std::sort(by.begin(), by.end(), [&](int a, int b) { return v[size_t(a)].bonus < v[size_t(b)].bonus; });
        // Each item goes to its place by swaps along the cycles of the permutation: the list
        // object stays the same, so every holder sees the new order.
        for (size_t start = 0; start < by.size(); ++start) {
            // Bonuses {3, 1, 2} give by = {1, 2, 0}. Swapping 0 with 1 makes {1, 3, 2}, swapping 1
            // with 2 makes {1, 2, 3}, and at k = 2 the cycle is back at its start. Entries set to
            // -1 are placed, so later starts skip them. order_ takes the same swaps, or it would
            // no longer describe the list.
            for (size_t k = start; by[k] >= 0;) {
                const size_t from = size_t(by[k]);
                by[k] = -1;
                if (from == start) break;
                std::swap(v[k], v[from]);
                std::swap(order_[k], order_[from]);
                k = from;
            }
        }
    } else {
        questionsPerGroup = n;  // one group: no bonus level is ever skipped
    }
}

void Round::receive(QuestionList list) {
    questions = std::move(list);
    // Cleared first because track() keeps an order whose size fits, and the previous list may have
    // been just as long.
    order_.clear();
    answerOrder_.clear();
    track();
}

// A list handed over without order() counts as received in the order it has.
void Round::track() {
    const size_t n = questions ? questions->size() : 0;
    // Orders that fit are kept, since they may hold moves already made; when either does not fit,
    // both start over.
    if (order_.size() == n && answerOrder_.size() == n) return;
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0);
    answerOrder_.assign(n, {});
}

bool Round::advance() {
    // An ended game does not move on, and the index stays where it was.
    if (isGameOver()) return false;
    askingQuestion = true;
    // questionCount counts right answers at this bonus level, not questions asked.
    if (questionCount < questionsPerGroup) {
        ++currentQuestion;
    } else {
        // This bonus level is done: go on to the first later question with a higher bonus.
        if (const Question* done = current()) {
            // With bonuses {1, 1, 1, 2} and groups of 2, two right answers in a row leave the
            // index at 1; the search passes 2 and stops at 3. When no higher bonus follows, the
            // index reaches the list's length and present() declares the victory.
            const float level = done->bonus;
            const int n = listLength();
            while (currentQuestion < n && (*questions)[size_t(currentQuestion)].bonus <= level) ++currentQuestion;
        }
        questionCount = 0;
    }
    // A first question below 1, or groups of no question, would leave the index before the list,
    // where nothing is asked and nothing ends the game: begin at the first question instead.
    if (currentQuestion < 0) currentQuestion = 0;
    return true;
}

// Tells beforehand whether present() would end the game, without changing anything. Ask after
// advance() and before present(), which raises the count: with a limit of 5 and 5 asked, the next
// ask is one too many.
bool Round::askEndsGame() const {
    if (currentQuestion < 0 || currentQuestion >= listLength()) return true;
    return questionLimit > 0 && questionLimitCount >= questionLimit;
}

RoundEvents Round::present(std::mt19937_64& rng, bool& presented) {
    RoundEvents ev;
    // Tells the caller whether a question was put up. It can be true together with an ending, when
    // the limit is passed on this ask.
    presented = false;
    if (currentQuestion >= listLength()) {
        ev.ad = {true, true};
        beginEnding(RoundEnding::Victory, ev);
    } else if (current()) {
        Question& q = (*questions)[size_t(currentQuestion)];
        timeLeft = q.time * rules.timeFactor;
        wrongPicks.clear();
        if (rules.randomizeAnswers && q.answers) {
            track();
            // Found through order_, as answerOrder_ goes by received positions.
            std::vector<int>& moves = answerOrder_[size_t(order_[size_t(currentQuestion)])];
            // The first shuffle starts from the order received; a later one builds on the moves
            // already made, so the entries still lead back to the received order.
            if (moves.size() != q.answers->size()) {
                moves.resize(q.answers->size());
                std::iota(moves.begin(), moves.end(), 0);
            }
            shuffleTracked(*q.answers, &moves, rng);
        }
        // `bonus` still holds what the last question was worth at its end. Going from 3 down to a
        // question worth 2 starts the group's count again.
        if (bonus > q.bonus) questionCount = 0;
        bonus = q.bonus;
        // From here choose() takes answers and elapse() counts down.
        timerRunning = true;

        // Recorded after the shuffle, so the right answers are listed in the order shown.
        if (rules.keepHistory) record(q);
        presented = true;
    }

    if (questionLimit > 0) {
        // Counts the ask itself, even when no question could be shown.
        ++questionLimitCount;
        // When the list ran out on this very ask, its victory has already begun.
        if (questionLimitCount > questionLimit && ev.ended == RoundEnding::None) {
            ev.ad = {questionLimit > 5, true};
            beginEnding(RoundEnding::Victory, ev);
            // Shown under the victory screen, never answered: not one of the game's questions.
            if (presented && rules.keepHistory && !history.empty()) history.pop_back();
        }
    }
    return ev;
}

// Copies the texts, so later reordering of the list leaves the history as it was. A question may
// have several right answers, or none.
void Round::record(const Question& q) {
    AskedQuestion a;
    a.question = q.question;
    a.followup = q.followup;
    a.player = currentPlayer;
    if (q.answers)
        for (const Answer& answer : *q.answers)
            if (answer.isCorrect) a.rightAnswers.push_back(answer.answer);
    history.push_back(std::move(a));
}

RoundEvents Round::choose(int answerIndex) {
    RoundEvents ev;
    // A game that has ended takes no more answers (the question past the limit stays on screen
    // under the victory), nor does a question whose clock has not started.
    if (!askingQuestion || !timerRunning || isGameOver()) return ev;
    const Question* q = current();
    if (!q || answerIndex < 0 || answerIndex >= answerCount()) return ev;
    const Answer& a = (*q->answers)[size_t(answerIndex)];
    // Right and wrong picks are both kept, in the order made.
    if (AskedQuestion* h = asked()) h->picked.push_back(a.answer);
    RoundPlayer* p = player();

    if (a.isCorrect) {
        ev.right = true;
        ++questionCount;
        ++questionNumber;
        if (rules.countCorrectAnswers) ++correctAnswers;
        if (p) {
            // Pays what earlier wrong picks left: a bonus of 4 with a bonusLoss of 0.5 is worth 2
            // after one mistake.
            p->score += bonus;
            // The displayed score is rounded up and does not fall here: 2.5 shows as 3, and
            // another 0.5 leaves it at 3.
            if (p->score > p->shown) p->shown = std::ceil(p->score);
        }
        // Only this flag is taken over; assigning the whole result would wipe `right`.
        ev.questionEnded = endQuestion().questionEnded;
        return ev;
    }

    ev.wrong = true;
    wrongPicks.push_back(answerIndex);
    bonus *= rules.bonusLoss;
    ++mistakeCount;
    // With a maximum of 2 the first mistake leaves the question open and the second closes it at
    // the cost of a life. A maximum of 1 or less closes it at once.
    if (mistakeCount >= rules.maximumMistakes) {
        bonus = 0;
        if (p) p->lives -= 1;
        ev.lifeLost = p != nullptr;
        // Comes after the life is taken, so losing the last one ends the game on this very answer.
        checkLives(ev);
        ev.questionEnded = endQuestion().questionEnded;
    } else if (rules.playInTurns && numberOfPlayers >= 2) {
        ev.questionEnded = endQuestion().questionEnded;  // a wrong answer passes the turn
    }
    return ev;
}

void Round::elapse(float seconds) {
    // The last step may carry the time below zero, where it stays. A question given no time does
    // not count down.
    if (timeLeft > 0 && timerRunning) timeLeft -= seconds;
}

RoundEvents Round::timeUp() {
    RoundEvents ev;
    // Does nothing while time remains, so it can be asked after any elapse().
    if (!outOfTime()) return ev;
    if (AskedQuestion* h = asked()) h->timedOut = true;
    if (RoundPlayer* p = player()) {
        // Running out costs a life whatever the number of mistakes so far.
        p->lives -= 1;
        ev.lifeLost = true;
    }
    checkLives(ev);
    ev.questionEnded = endQuestion().questionEnded;
    return ev;
}

// wrongPicks is left alone, so the result can still show them; present() clears it for the next
// question.
RoundEvents Round::endQuestion() {
    RoundEvents ev;
    timerRunning = false;
    askingQuestion = false;
    mistakeCount = 0;
    ev.questionEnded = true;
    return ev;
}

void Round::passTurn() {
    const int before = currentPlayer;
    // With three players the turn goes 0, 1, 2 and back to 0. A single player keeps it, and
    // turnPassed is then false.
    if (numberOfPlayers >= 1 && rules.playInTurns)
        currentPlayer = currentPlayer >= numberOfPlayers - 1 ? 0 : currentPlayer + 1;
    turnPassed = currentPlayer != before;
}

// --- the end ------------------------------------------------------------------------------------

bool Round::raiseHighScore(float score) {
    // Equalling the record does not count as raising it. Written as a negation, the test also
    // turns away a score that is not a number.
    if (!(score > highScore)) return false;
    highScore = score;
    return true;
}

Ranking Round::rank(const std::vector<float>& scores, int active) {
    Ranking r;
    r.order.resize(scores.size());
    std::iota(r.order.begin(), r.order.end(), 0);
    // `order` lists slots from the highest score down; slots with equal scores may come in either
    // order.
    std::sort(r.order.begin(), r.order.end(), [&](int a, int b) { return scores[size_t(a)] > scores[size_t(b)]; });
    // The limit counts ranks, not slots, so a slot out of play has to score below those in play,
    // as -1 does. Scores {4, 7, 7, -1} with 3 active put the two sevens first, and the tie adds
    // one to `winners`.
    const int n = std::min(active, int(scores.size()));
    for (int i = 1; i < n; ++i)
        if (scores[size_t(r.order[size_t(i)])] == scores[size_t(r.order[0])]) ++r.winners;
    return r;
}

// --- randomness ---------------------------------------------------------------------------------

int Round::draw(int lo, int hi, std::mt19937_64& rng) {
    // `hi` is excluded, so (0, 3) gives 0, 1 or 2. An empty range gives `lo` and leaves the
    // generator untouched.
    if (hi <= lo) return lo;
    std::uniform_int_distribution<long long> d(lo, (long long)hi - 1);
    return int(d(rng));
}

// --- copies -------------------------------------------------------------------------------------

void Round::newGame() {
    // Rules and list carry over; players, counters, history and high score return to their
    // defaults. The orders must go along because the list stays in its moved state: without them
    // that state would pass for the one received, and the fingerprint would change.
    Round fresh;
    fresh.rules = rules;
    fresh.questions = questions;
    fresh.order_ = std::move(order_);
    fresh.answerOrder_ = std::move(answerOrder_);
    *this = std::move(fresh);
}

Round Round::detached() const {
    Round copy = *this;
    if (!questions) return copy;
    // Copying a round shares its list, so a shuffle in one would move the other's questions. The
    // answer lists are shared in the same way and need copies of their own; a missing one stays
    // missing.
    copy.questions = std::make_shared<std::vector<Question>>(*questions);
    for (Question& q : *copy.questions)
        if (q.answers) q.answers = std::make_shared<std::vector<Answer>>(*q.answers);
    return copy;
}

bool Round::operator==(const Round& o) const {
    const bool sameState =
        rules == o.rules && players == o.players && numberOfPlayers == o.numberOfPlayers &&
        currentPlayer == o.currentPlayer && currentQuestion == o.currentQuestion &&
        questionsPerGroup == o.questionsPerGroup && questionCount == o.questionCount &&
        questionNumber == o.questionNumber && questionLimit == o.questionLimit &&
        questionLimitCount == o.questionLimitCount && correctAnswers == o.correctAnswers &&
        mistakeCount == o.mistakeCount && bonus == o.bonus && timeLeft == o.timeLeft &&
        askingQuestion == o.askingQuestion && timerRunning == o.timerRunning && ending == o.ending &&
        turnPassed == o.turnPassed && highScore == o.highScore && history == o.history &&
        wrongPicks == o.wrongPicks && listLength() == o.listLength();
    if (!sameState) return false;
    // A list never ordered stands as it was received.
    const size_t n = size_t(listLength());
    // A round that has not tracked its list compares equal to one that tracked it without moving
    // anything.
    auto orderOf = [n](const Round& r) {
        std::vector<int> v = r.order_;
        if (v.size() != n) {
            v.resize(n);
            std::iota(v.begin(), v.end(), 0);
        }
        return v;
    };
    // An answer order that moved nothing stands for no order at all.
    auto answersOf = [n](const Round& r) {
        std::vector<std::vector<int>> v = r.answerOrder_.size() == n ? r.answerOrder_ : std::vector<std::vector<int>>(n);
        for (std::vector<int>& moves : v)
            if (isIdentity(moves)) moves.clear();
        return v;
    };
    // The orders need their own comparison because the fingerprint undoes them: two different
    // shuffles of one list have the same fingerprint.
    if (orderOf(*this) != orderOf(o) || answersOf(*this) != answersOf(o)) return false;
    return questions == o.questions || listFingerprint() == o.listFingerprint();
}

// --- the list's fingerprint -------------------------------------------------------------------

namespace {

// Folds bytes into 64 bits, where overflow simply wraps around. Saved games are checked against
// the result, so changing a constant or the order in which things are fed in makes earlier ones
// fail to match.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    void number(std::uint64_t v) { bytes(&v, sizeof v); }
    void text(const std::string& s) {
        // The length goes first, so "ab" followed by "c" differs from "a" followed by "bc".
        number(s.size());
        bytes(s.data(), s.size());
    }
    void real(float f) { number(bitsOf(f)); }
};

void hashQuestion(Fnv& f, const Types::Question& q, const std::vector<int>* answerFrom) {
    f.text(q.question);
    f.text(q.followup);
    f.real(q.bonus);
    f.real(q.time);
    const size_t n = q.answers ? q.answers->size() : 0;
    // A missing answer list is marked by a value no real count has, which keeps it apart from an
    // empty one.
    f.number(q.answers ? n : ~0ull);
    if (!q.answers) return;
    // The answers in the order received: the one received at m stands now where answerFrom says.
    std::vector<size_t> at(n);
    std::iota(at.begin(), at.end(), size_t(0));
    // Turns the order round: {2, 0, 1} gives at = {1, 2, 0}, so the answer received first is read
    // from position 1. Answers that were not shuffled have no matching order and are read as they
    // stand.
    if (answerFrom && answerFrom->size() == n)
        for (size_t j = 0; j < n; ++j) at[size_t((*answerFrom)[j])] = j;
    for (size_t m = 0; m < n; ++m) {
        const Types::Answer& a = (*q.answers)[at[m]];
        f.text(a.answer);
        f.number(a.isCorrect);
    }
}

}  // namespace

// Takes the list as it stands for the order received. A round that received it this way gives the
// same value from listFingerprint(), however it has shuffled since.
std::uint64_t Round::fingerprintOf(const std::vector<Question>& list) {
    Fnv f;
    f.number(list.size());
    for (const Question& q : list) hashQuestion(f, q, nullptr);
    return f.h;
}

std::uint64_t Round::listFingerprint() const {
    Fnv f;
    const size_t n = questions ? questions->size() : 0;
    f.number(n);
    const bool tracked = order_.size() == n;
    std::vector<size_t> at(n);
    std::iota(at.begin(), at.end(), size_t(0));
    // Inverts order_, so that at[k] is where the question received at k stands now.
    if (tracked)
        for (size_t i = 0; i < n; ++i) at[size_t(order_[i])] = i;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = at[k];
        // Looked up by k, the received position, while the question itself is read from its
        // present place.
        const std::vector<int>* from = answerOrder_.size() == n ? &answerOrder_[k] : nullptr;
        hashQuestion(f, (*questions)[i], from);
    }
    return f.h;
}

}  // namespace Owlery
