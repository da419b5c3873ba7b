// The matching game in progress, saved where it settles (the board built, each pick, the pause)
// and taken back on the next start.
//
// The controller's state in a saved game (SavedGame::state): the pair kind; a fingerprint of the
// pair set as the scene lays it out; where each pair of the shuffled list came from; the level,
// the board's size, its first pair, the next pair and the pairs left; the score, as earned and
// as shown, and the time left; whether a card is picked (and which), whether the level-up is
// under way; the board's pairs found; the board's cards in their order in each group; the two
// cards of the last wrong pair, which show their ✗ until the next pick.
//
// Taken back, the scene is set up as usual up to the board: the pair list is put in the saved
// order (a pair set that is not the one the game was played with drops the saved game), the
// board is built again from its first pair, its cards put in their saved places, the pairs found
// and the picked card marked, and the pause screen opens over it.
#include <algorithm>
#include <numeric>

#include "components/controller_helpers.h"
#include "matching/game_controller.h"
#include "platform/anim/animation.h"
#include "platform/core/byte_codec.h"
#include "platform/core/dump_sections.h"
#include "platform/core/numbers.h"

namespace Elkwood {

using namespace zw;

namespace {

// What names a pair's cards, for the pair set's fingerprint.
void keyOf(ByteWriter& o, const SpriteRef& s) { o.text(s ? s->path + "\n" + s->name : std::string()); }
void keyOf(ByteWriter& o, const AudioClipRef& c) { o.text(c ? c->name : std::string()); }
void keyOf(ByteWriter& o, const Types::PairTextText& p) {
    o.text(p.firstText);
    o.text(p.secondText);
}
void keyOf(ByteWriter& o, const Types::PairImageSound& p) {
    keyOf(o, p.image);
    keyOf(o, p.sound);
}
void keyOf(ByteWriter& o, const Types::PairImageImage& p) {
    keyOf(o, p.firstImage);
    keyOf(o, p.secondImage);
}

template <class T>
std::uint64_t fingerprintOf(const ListRef<T>& list) {
    ByteWriter o;
    if (list)
        for (const T& pair : *list) keyOf(o, pair);
    return std::uint64_t(crc32(o.s)) << 32 | std::uint64_t(list ? list->size() : 0);
}

template <class T>
void arrange(std::vector<T>& v, const std::vector<int>& from) {
    std::vector<T> out;
    out.reserve(v.size());
    for (int k : from) out.push_back(v[size_t(k)]);
    v = std::move(out);
}

bool isPermutation(const std::vector<int>& v, size_t n) {
    if (v.size() != n) return false;
    std::vector<bool> seen(n);
    for (int k : v) {
        if (k < 0 || size_t(k) >= n || seen[size_t(k)]) return false;
        seen[size_t(k)] = true;
    }
    return true;
}

void playState(GameObject* card, const char* state) {
    if (auto* a = card ? card->getComponent<Animator>() : nullptr) a->Play(state);
}

// A card as the saved game names it: its pair's list position, and whether it is the pair's
// first card (in firstGroup) or its second.
struct CardRef {
    int pair = -1;
    bool first = true;
};

// The controller's state in a saved game, as read.
struct MatchingState {
    std::string kind;
    std::uint64_t fingerprint = 0;
    std::vector<int> from;
    int level = 0, count = 0, slots = 0, start = 0, next = 0, left = 0;
    float score = 0, shown = 0, timeLeft = 0;
    bool nothingPicked = true, levelUp = false;
    CardRef picked;
    std::vector<int> found;
    std::vector<int> orders[2];
    CardRef wrong[2];

    static std::optional<MatchingState> read(std::string_view bytes) {
        ByteReader in{bytes};
        auto readRef = [&in] {
            CardRef r;
            r.pair = in.integer();
            r.first = in.byte() != 0;
            return r;
        };
        MatchingState m;
        m.kind = in.text();
        m.fingerprint = in.fixed(8);
        m.from.resize(in.count());
        for (int& k : m.from) k = int(std::min<std::uint64_t>(in.varint(), m.from.size()));
        for (int* v : {&m.level, &m.count, &m.slots, &m.start, &m.next, &m.left}) *v = in.integer();
        m.score = in.real();
        m.shown = in.real();
        m.timeLeft = in.real();
        const std::uint8_t flags = in.byte();
        m.nothingPicked = ByteReader::flag(flags, 0);
        m.levelUp = ByteReader::flag(flags, 1);
        m.picked = readRef();
        m.found.resize(in.count());
        for (int& k : m.found) k = in.integer();
        for (std::vector<int>& order : m.orders) {
            order.resize(in.count());
            for (int& k : order) k = in.integer();
        }
        m.wrong[0] = readRef();
        m.wrong[1] = readRef();
        if (!in.done()) return std::nullopt;
        return m;
    }
};

}  // namespace

bool ELKGameController::choosePairs() {
    auto take = [&](const char* kind, auto& list) {
        pairsType = kind;
        pairsFingerprint_ = fingerprintOf(list);
        laidOut_.resize(list->size());
        std::iota(laidOut_.begin(), laidOut_.end(), 0);
        return true;
    };
    if (pairs && !pairs->empty()) return take("ImageText", pairs);
    if (pairsTextText && !pairsTextText->empty()) return take("TextText", pairsTextText);
    if (pairsImageSound && !pairsImageSound->empty()) return take("ImageSound", pairsImageSound);
    if (pairsImageImage && !pairsImageImage->empty()) return take("ImageImage", pairsImageImage);
    return false;
}

void ELKGameController::shufflePairs() {
    if (pairsType == "ImageText") shuffleInPlace(pairs, index, &laidOut_);
    else if (pairsType == "TextText") shuffleInPlace(pairsTextText, index, &laidOut_);
    else if (pairsType == "ImageSound") shuffleInPlace(pairsImageSound, index, &laidOut_);
    else if (pairsType == "ImageImage") shuffleInPlace(pairsImageImage, index, &laidOut_);
}

GameObject* ELKGameController::cardOf(int pair, bool first) const {
    const std::string name = "Pair" + formatInt(pair);
    for (GameObject* card : pairsArray)
        if (card && card->name == name && (card->parent() == firstGroup) == first) return card;
    return nullptr;
}

void ELKGameController::DiscardSavedGame() {
    if (!saving_) return;
    saving_ = false;
    discardSavedGame();
}

void ELKGameController::SaveGame() {
    if (!saving_ || isGameOver) return;
    auto refOf = [&](GameObject* card) {
        CardRef r;
        if (!card) return r;
        r.pair = std::atoi(card->name.c_str() + 4);  // "Pair" + its list position
        r.first = card->parent() == firstGroup;
        return r;
    };
    auto writeRef = [](ByteWriter& o, CardRef r) {
        o.integer(r.pair);
        o.byte(r.first);
    };
    ByteWriter o;
    o.text(pairsType);
    o.fixed(pairsFingerprint_, 8);
    o.varint(laidOut_.size());
    for (int k : laidOut_) o.varint(std::uint64_t(k));
    for (int v : {currentLevel, pairsCount, int(pairsArray.size()), boardStart_, currentPair, pairsLeft}) o.integer(v);
    o.real(score);
    o.real(scoreCount);
    o.real(timeLeft);
    o.flags({firstOfPair, levelUpUnderway_});
    writeRef(o, firstOfPair ? CardRef{} : refOf(firstObject));
    o.varint(matched_.size());
    for (int k : matched_) o.integer(k);
    for (GameObject* group : {firstGroup, secondGroup}) {
        std::vector<int> order;
        if (group)
            for (GameObject* child : group->children())
                if (std::find(pairsArray.begin(), pairsArray.end(), child) != pairsArray.end())
                    order.push_back(refOf(child).pair);
        o.varint(order.size());
        for (int k : order) o.integer(k);
    }
    for (GameObject* card : wrongPair_) writeRef(o, refOf(card));

    SavedGame g;
    g.kind = SavedGame::Kind::Matching;
    g.scene = engine().sceneName();
    g.title = gameTitle + " 第 " + formatInt(currentLevel) + " 關";  // 「配對遊戲 困難 第 2 關」
    g.serial = ++saves_;
    g.state = std::move(o.s);
    storeSavedGame(g);
}

bool ELKGameController::restore(const SavedGame& game, std::string& why) {
    why = "damaged";
    std::optional<MatchingState> read = MatchingState::read(game.state);
    if (!read) return false;
    const MatchingState& m = *read;
    if (m.kind != pairsType || m.fingerprint != pairsFingerprint_ || !isPermutation(m.from, laidOut_.size())) {
        why = "the pair set is not the one the game was played with";
        return false;
    }
    if (m.slots != 2 * std::max(0, m.count) || m.start < 0 || m.start > m.next || m.next > int(m.from.size()) ||
        m.left < 0 || m.left > m.next - m.start)
        return false;

    // The list in the saved order; the board built again from its first pair.
    if (pairsType == "ImageText") arrange(*pairs, m.from);
    else if (pairsType == "TextText") arrange(*pairsTextText, m.from);
    else if (pairsType == "ImageSound") arrange(*pairsImageSound, m.from);
    else arrange(*pairsImageImage, m.from);
    laidOut_ = m.from;
    currentLevel = m.level;
    pairsCount = m.count;
    currentPair = m.start;
    pairsLeft = 0;
    firstOfPair = true;
    buildBoardOfKind();
    currentPair = m.next;
    pairsLeft = m.left;
    score = m.score;
    scoreCount = m.shown;
    timeLeft = m.timeLeft;
    levelUpUnderway_ = m.levelUp;

    // Each card in its place: the board's cards of a group last among its children, in order.
    for (int g = 0; g < 2; ++g)
        for (int k : m.orders[g])
            if (GameObject* card = cardOf(k, g == 0)) card->setAsLastSibling();
    for (int k : m.found)
        for (bool first : {true, false})
            if (GameObject* card = cardOf(k, first)) {
                if (auto* b = card->getComponent<Button>()) {
                    b->interactable = false;
                    b->onClick.RemoveAllListeners();
                }
                playState(card, "PairCorrect");
            }
    matched_ = m.found;
    if (!m.nothingPicked && m.picked.pair >= 0) {
        firstObject = cardOf(m.picked.pair, m.picked.first);
        firstOfPair = firstObject == nullptr;
        playState(firstObject, "PairSelect");
        if (firstObject && pairsType == "ImageSound" && firstGroup)
            for (GameObject* child : firstGroup->children())
                if (auto* b = child->getComponent<Button>()) b->interactable = true;
    }
    for (int i = 0; i < 2; ++i) {
        wrongPair_[i] = m.wrong[i].pair >= 0 ? cardOf(m.wrong[i].pair, m.wrong[i].first) : nullptr;
        showChild(wrongPair_[i], "WrongMark", true);
    }
    UpdateScore();
    UpdateTime();
    saving_ = true;
    saves_ = game.serial;
    return true;
}

nlohmann::ordered_json describeSavedMatching(std::string_view state) {
    using J = nlohmann::ordered_json;
    std::optional<MatchingState> m = MatchingState::read(state);
    if (!m) return J{{"problem", "damaged"}};
    auto card = [](CardRef r) { return r.pair < 0 ? J(nullptr) : J{{"pair", r.pair}, {"first", r.first}}; };
    return J{{"pairsType", m->kind},
             {"level", m->level},
             {"score", dumpNumber(m->score)},
             {"shown", dumpNumber(m->shown)},
             {"timeLeft", dumpNumber(m->timeLeft)},
             {"boardStart", m->start},
             {"nextPair", m->next},
             {"pairsLeft", m->left},
             {"firstGroup", m->orders[0]},
             {"secondGroup", m->orders[1]},
             {"found", m->found},
             {"picked", m->nothingPicked ? J(nullptr) : card(m->picked)},
             {"levelUp", m->levelUp}};
}

}  // namespace Elkwood
