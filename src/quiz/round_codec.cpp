// A round's state as bytes, and back.
//
// Layout (version 1): the magic "ZWRQ", the version as a varint, then the body, then a CRC-32 of
// everything before it (4 bytes, little-endian). In the body, whole numbers are varints (signed
// ones zigzag-coded), floats their 4 IEEE bytes (little-endian), flags one byte, texts a varint
// length and their UTF-8 bytes, lists a varint count and their items:
//   list:    fingerprint (8 bytes), length
//   rules:   flags (playInTurns, randomizeQuestions, sortQuestions, randomizeAnswers,
//            countCorrectAnswers, keepHistory), lives, maximumMistakes, bonusLoss, firstQuestion, timeFactor
//   counts:  numberOfPlayers, currentPlayer, currentQuestion, questionsPerGroup, questionCount,
//            questionNumber, questionLimit, questionLimitCount, correctAnswers, mistakeCount
//   values:  bonus, timeLeft, highScore, flags (askingQuestion, timerRunning, turnPassed), ending
//   players: score, shown, lives, livesEndGame
//   order:   where each question stood as received (none: in received order)
//   answers: per question whose answers moved: where it stood as received, where each answer stood
//   picks:   wrongPicks
//   history: question, followup, right answers, picked, timedOut, player
// A reader takes nothing on trust: every count is bounded by the bytes left, every value is
// checked against the list it is read onto, and the bytes must end exactly where the body does.
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>

#include "platform/core/byte_codec.h"
#include "quiz/round.h"

namespace Owlery {

namespace {

constexpr char kMagic[4] = {'Z', 'W', 'R', 'Q'};
constexpr std::uint64_t kVersion = 1;

using Out = zw::ByteWriter;
using In = zw::ByteReader;

bool isPermutation(const std::vector<int>& v, size_t n) {
    if (v.size() != n) return false;
    std::vector<bool> seen(n);
    for (int k : v) {
        if (k < 0 || size_t(k) >= n || seen[size_t(k)]) return false;
        seen[size_t(k)] = true;
    }
    return true;
}

template <class T>
void arrange(std::vector<T>& v, const std::vector<int>& from) {
    std::vector<T> out;
    out.reserve(v.size());
    for (int k : from) out.push_back(std::move(v[size_t(k)]));
    v = std::move(out);
}

}  // namespace

struct RoundCodec {
    static std::string write(const Round& r) {
        Out o;
        o.s.append(kMagic, 4);
        o.varint(kVersion);
        o.fixed(r.listFingerprint(), 8);
        o.varint(size_t(r.listLength()));

        const RoundRules& k = r.rules;
        o.flags({k.playInTurns, k.randomizeQuestions, k.sortQuestions, k.randomizeAnswers, k.countCorrectAnswers,
                 k.keepHistory});
        o.real(k.lives);
        o.integer(k.maximumMistakes);
        o.real(k.bonusLoss);
        o.integer(k.firstQuestion);
        o.real(k.timeFactor);

        for (int v : {r.numberOfPlayers, r.currentPlayer, r.currentQuestion, r.questionsPerGroup, r.questionCount,
                      r.questionNumber, r.questionLimit, r.questionLimitCount, r.correctAnswers, r.mistakeCount})
            o.integer(v);
        o.real(r.bonus);
        o.real(r.timeLeft);
        o.real(r.highScore);
        o.flags({r.askingQuestion, r.timerRunning, r.turnPassed});
        o.byte(std::uint8_t(r.ending));

        o.varint(r.players.size());
        for (const RoundPlayer& p : r.players) {
            o.real(p.score);
            o.real(p.shown);
            o.real(p.lives);
            o.byte(p.livesEndGame);
        }

        const size_t n = size_t(r.listLength());
        std::vector<int> identity(n);
        std::iota(identity.begin(), identity.end(), 0);
        const bool moved = r.order_.size() == n && r.order_ != identity;
        o.varint(moved ? n : 0);
        if (moved)
            for (int k2 : r.order_) o.varint(std::uint64_t(k2));

        size_t movedAnswers = 0;
        if (r.answerOrder_.size() == n)
            for (const auto& a : r.answerOrder_) movedAnswers += !isIdentity(a);
        o.varint(movedAnswers);
        if (movedAnswers)
            for (size_t i = 0; i < n; ++i) {
                const std::vector<int>& a = r.answerOrder_[i];
                if (isIdentity(a)) continue;
                o.varint(i);
                o.varint(a.size());
                for (int m : a) o.varint(std::uint64_t(m));
            }

        o.varint(r.wrongPicks.size());
        for (int p : r.wrongPicks) o.integer(p);

        o.varint(r.history.size());
        for (const AskedQuestion& a : r.history) {
            o.text(a.question);
            o.text(a.followup);
            o.texts(a.rightAnswers);
            o.texts(a.picked);
            o.byte(a.timedOut);
            o.integer(a.player);
        }
        o.seal();
        return std::move(o.s);
    }

    // With `list` null, the state alone: nothing is checked against a list or arranged.
    static std::optional<Round> read(std::string_view bytes, Round::QuestionList list, std::string* why) {
        const bool onList = list != nullptr;
        auto fail = [&](const char* reason) -> std::optional<Round> {
            if (why) *why = reason;
            return std::nullopt;
        };
        if (bytes.size() < 4 + 1 + 4 || bytes.substr(0, 4) != std::string_view(kMagic, 4))
            return fail("not a saved round");
        const std::optional<std::string_view> body = zw::unsealed(bytes);
        if (!body) return fail("the saved round is damaged");

        In in{*body, 4};
        const std::uint64_t version = in.varint();
        if (!in.ok || version != kVersion) return fail("the saved round is of another version");
        const std::uint64_t fingerprint = in.fixed(8);
        const std::uint64_t length = in.varint();
        if (!in.ok) return fail("the saved round is damaged");
        if (onList && (length != list->size() || fingerprint != Round::fingerprintOf(*list)))
            return fail(Round::kAnotherList);
        const std::uint64_t n = length;

        Round r;
        RoundRules& k = r.rules;
        const std::uint8_t ruleFlags = in.byte();
        k.playInTurns = in.flag(ruleFlags, 0);
        k.randomizeQuestions = in.flag(ruleFlags, 1);
        k.sortQuestions = in.flag(ruleFlags, 2);
        k.randomizeAnswers = in.flag(ruleFlags, 3);
        k.countCorrectAnswers = in.flag(ruleFlags, 4);
        k.keepHistory = in.flag(ruleFlags, 5);
        k.lives = in.real();
        k.maximumMistakes = in.integer();
        k.bonusLoss = in.real();
        k.firstQuestion = in.integer();
        k.timeFactor = in.real();

        for (int* v : {&r.numberOfPlayers, &r.currentPlayer, &r.currentQuestion, &r.questionsPerGroup,
                       &r.questionCount, &r.questionNumber, &r.questionLimit, &r.questionLimitCount,
                       &r.correctAnswers, &r.mistakeCount})
            *v = in.integer();
        r.bonus = in.real();
        r.timeLeft = in.real();
        r.highScore = in.real();
        const std::uint8_t stateFlags = in.byte();
        r.askingQuestion = in.flag(stateFlags, 0);
        r.timerRunning = in.flag(stateFlags, 1);
        r.turnPassed = in.flag(stateFlags, 2);
        const std::uint8_t ending = in.byte();
        if (ending > std::uint8_t(RoundEnding::Victory)) return fail("the saved round is damaged");
        r.ending = RoundEnding(ending);

        r.players.resize(in.count());
        for (RoundPlayer& p : r.players) {
            p.score = in.real();
            p.shown = in.real();
            p.lives = in.real();
            p.livesEndGame = in.byte() != 0;
        }

        // (Nothing is made as long as the list before it is known to be the round's: the bytes
        // bound every count.)
        std::vector<int> order;  // empty: in received order
        if (const size_t m = in.count(); m != 0) {
            if (m != n) return fail("the saved round is damaged");
            order.resize(m);
            for (int& q : order) q = int(std::min<std::uint64_t>(in.varint(), m));
            if (!isPermutation(order, m)) return fail("the saved round is damaged");
        }
        std::vector<std::vector<int>> answerOrder(onList ? size_t(n) : 0);
        for (size_t m = in.count(); m > 0 && in.ok; --m) {
            const std::uint64_t i = in.varint();
            if (i >= n) return fail("the saved round is damaged");
            std::vector<int> a(in.count());
            for (int& x : a) x = int(std::min<std::uint64_t>(in.varint(), a.size()));
            if (!onList) {
                if (!isPermutation(a, a.size())) return fail("the saved round is damaged");
                continue;
            }
            const auto& answers = (*list)[size_t(i)].answers;
            if (!answerOrder[size_t(i)].empty() || !answers || !isPermutation(a, answers->size()))
                return fail("the saved round is damaged");
            answerOrder[size_t(i)] = std::move(a);
        }

        r.wrongPicks.resize(in.count());
        for (int& p : r.wrongPicks) p = in.integer();

        r.history.resize(in.count());
        for (AskedQuestion& a : r.history) {
            a.question = in.text();
            a.followup = in.text();
            a.rightAnswers = in.texts();
            a.picked = in.texts();
            a.timedOut = in.byte() != 0;
            a.player = in.integer();
        }
        if (!in.ok || in.left() != 0) return fail("the saved round is damaged");

        if (!onList) return r;
        // The bytes are sound: put the list into the round's order.
        if (order.empty()) {
            order.resize(size_t(n));
            std::iota(order.begin(), order.end(), 0);
        }
        std::vector<Types::Question>& v = *list;
        for (size_t i = 0; i < n; ++i)
            if (!answerOrder[i].empty()) arrange(*v[i].answers, answerOrder[i]);
        arrange(v, order);
        r.questions = std::move(list);
        r.order_ = std::move(order);
        r.answerOrder_ = std::move(answerOrder);
        return r;
    }
};

std::string Round::write() const { return RoundCodec::write(*this); }

std::optional<Round> Round::read(std::string_view bytes, QuestionList list, std::string* why) {
    return RoundCodec::read(bytes, std::move(list), why);
}

}  // namespace Owlery
