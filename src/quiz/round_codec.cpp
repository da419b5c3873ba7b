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

#include "quiz/round.h"

namespace Owlery {

namespace {

constexpr char kMagic[4] = {'Z', 'W', 'R', 'Q'};
constexpr std::uint64_t kVersion = 1;

std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

struct Out {
    std::string s;
    void byte(std::uint8_t b) { s.push_back(char(b)); }
    void fixed(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) byte(std::uint8_t(v >> (8 * i)));
    }
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            byte(std::uint8_t(v | 0x80));
            v >>= 7;
        }
        byte(std::uint8_t(v));
    }
    void integer(int v) { varint((std::uint64_t(std::int64_t(v)) << 1) ^ std::uint64_t(std::int64_t(v) >> 63)); }
    void real(float f) { fixed(bitsOf(f), 4); }
    void text(const std::string& t) {
        varint(t.size());
        s += t;
    }
    void texts(const std::vector<std::string>& v) {
        varint(v.size());
        for (const std::string& t : v) text(t);
    }
    void flags(std::initializer_list<bool> bits) {
        std::uint8_t b = 0, k = 0;
        for (bool on : bits) b |= std::uint8_t(on) << k++;
        byte(b);
    }
};

struct In {
    std::string_view s;
    size_t at = 0;
    bool ok = true;

    size_t left() const { return s.size() - at; }
    std::uint8_t byte() {
        if (at >= s.size()) return ok = false, 0;
        return std::uint8_t(s[at++]);
    }
    std::uint64_t fixed(int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint64_t(byte()) << (8 * i);
        return v;
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return ok = false, 0;
    }
    int integer() {
        const std::uint64_t z = varint();
        const std::int64_t v = std::int64_t(z >> 1) ^ -std::int64_t(z & 1);
        if (v < INT32_MIN || v > INT32_MAX) return ok = false, 0;
        return int(v);
    }
    // A count of items that take at least one byte each: never more than the bytes left.
    size_t count() {
        const std::uint64_t n = varint();
        if (n > left()) return ok = false, 0;
        return size_t(n);
    }
    float real() {
        const std::uint32_t bits = std::uint32_t(fixed(4));
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f)) ok = false;
        return f;
    }
    bool flag(std::uint8_t bits, int k) const { return (bits >> k) & 1; }
    std::string text() {
        const size_t n = count();
        if (!ok) return {};
        std::string t(s.substr(at, n));
        at += n;
        return t;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> v(count());
        for (std::string& t : v) t = text();
        return v;
    }
};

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
        o.fixed(crc32(o.s), 4);
        return std::move(o.s);
    }

    static std::optional<Round> read(std::string_view bytes, Round::QuestionList list, std::string* why) {
        auto fail = [&](const char* reason) -> std::optional<Round> {
            if (why) *why = reason;
            return std::nullopt;
        };
        if (bytes.size() < 4 + 1 + 4 || bytes.substr(0, 4) != std::string_view(kMagic, 4))
            return fail("not a saved round");
        const std::string_view body = bytes.substr(0, bytes.size() - 4);
        In tail{bytes.substr(bytes.size() - 4)};
        if (crc32(body) != std::uint32_t(tail.fixed(4))) return fail("the saved round is damaged");

        In in{body, 4};
        const std::uint64_t version = in.varint();
        if (!in.ok || version != kVersion) return fail("the saved round is of another version");
        if (!list) list = std::make_shared<std::vector<Types::Question>>();
        const std::uint64_t fingerprint = in.fixed(8);
        const std::uint64_t length = in.varint();
        if (!in.ok || length != list->size() || fingerprint != Round::fingerprintOf(*list))
            return fail("the saved round was played on another question list");
        const size_t n = list->size();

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

        std::vector<int> order(n);
        std::iota(order.begin(), order.end(), 0);
        if (const size_t m = in.count(); m != 0) {
            if (m != n) return fail("the saved round is damaged");
            for (int& q : order) q = int(std::min<std::uint64_t>(in.varint(), n));
            if (!isPermutation(order, n)) return fail("the saved round is damaged");
        }
        std::vector<std::vector<int>> answerOrder(n);
        for (size_t m = in.count(); m > 0 && in.ok; --m) {
            const std::uint64_t i = in.varint();
            if (i >= n || !answerOrder[size_t(i)].empty()) return fail("the saved round is damaged");
            std::vector<int>& a = answerOrder[size_t(i)];
            a.resize(in.count());
            for (int& x : a) x = int(std::min<std::uint64_t>(in.varint(), a.size()));
            const auto& answers = (*list)[size_t(i)].answers;
            if (!answers || !isPermutation(a, answers->size())) return fail("the saved round is damaged");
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

        // The bytes are sound: put the list into the round's order.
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
