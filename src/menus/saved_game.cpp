/*
 * Keeps one game in progress as a sealed byte record in the store, and carries it from the menu to
 * its scene within a run. write and read mirror each other field by field; a record that fails a
 * check gives no game and a Problem. The hand-over lives in the engine's state: setPendingResume
 * puts a game there and takePendingResume removes it for the scene it names. dropResume deletes
 * the record and leaves a line for takeDroppedLine.
 */
#include "menus/saved_game.h"

#include "matching/game_controller.h"
#include "platform/core/byte_codec.h"
#include "platform/core/dump_sections.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "quiz/game_controller.h"

namespace {

constexpr std::string_view kMagic{"ZWSG", 4};
// read reports another number as OtherVersion before it takes the fields, so a change to their
// order or type in write calls for a new number.
constexpr std::uint64_t kLayout = 1;

// What the run keeps between the start menu and the scene it opens.
struct ResumeState {
    std::optional<SavedGame> pending;
    std::optional<std::string> dropped;
};

ResumeState& state() { return zw::engine().state<ResumeState>(); }

// The dump's "savedGame": null when the store holds none; what is wrong with one that does not
// read; else the record and its game's state, decoded.
nlohmann::ordered_json describeSavedGame() {
    using J = nlohmann::ordered_json;
    std::optional<std::string> bytes = zw::prefs().getBytes(kSavedGameKey);
    if (!bytes) return nullptr;
    SavedGame::Problem problem = SavedGame::Problem::None;
    std::optional<SavedGame> g = SavedGame::read(*bytes, &problem);
    if (!g) return J{{"problem", problem == SavedGame::Problem::OtherVersion ? "otherVersion" : "damaged"}};
    // Indexed by Kind. read has already refused kinds outside Quiz to Matching, so the index is
    // not checked here; a new kind needs a name in this table.
    const char* kinds[] = {"", "quiz", "wheel", "matching"};
    return J{{"kind", kinds[size_t(g->kind)]},
             {"scene", g->scene},
             {"list", g->list},
             {"title", g->title},
             {"serial", g->serial},
             {"bytes", bytes->size()},
             {"state", g->kind == SavedGame::Kind::Matching ? Elkwood::describeSavedMatching(g->state)
                                                             : Owlery::describeSavedQuiz(g->state)}};
}

const zw::DumpSectionRegistration dumpSection{"savedGame", describeSavedGame};

}  // namespace

std::string SavedGame::versionOfThisBuild() { return ZW_GAME_VERSION; }

std::string SavedGame::write() const {
    zw::ByteWriter o;
    o.s.append(kMagic);
    o.varint(kLayout);
    o.text(versionOfThisBuild());
    o.byte(std::uint8_t(kind));
    o.text(scene);
    o.text(list);
    o.text(title);
    o.varint(serial);
    o.text(state);
    // Comes after the last field, since read unseals the whole record before it takes the fields.
    o.seal();
    return std::move(o.s);
}

std::optional<SavedGame> SavedGame::read(std::string_view bytes, Problem* problem) {
    auto fail = [&](Problem p) -> std::optional<SavedGame> {
        if (problem) *problem = p;
        return std::nullopt;
    };
    if (problem) *problem = Problem::None;
    const std::optional<std::string_view> body = zw::unsealed(bytes);
    // On input shorter than the magic, substr gives a shorter view and does not throw, so an empty
    // record ends here as Damaged.
    if (bytes.substr(0, kMagic.size()) != kMagic || !body) return fail(Problem::Damaged);
    zw::ByteReader in{*body, kMagic.size()};
    const std::uint64_t layout = in.varint();
    // in.ok is tested first so that a number that could not be read is not mistaken for another
    // version; it falls through to the last check.
    if (in.ok && layout != kLayout) return fail(Problem::OtherVersion);
    const std::string version = in.text();
    if (in.ok && version != versionOfThisBuild()) return fail(Problem::OtherVersion);
    SavedGame g;
    const std::uint8_t kind = in.byte();
    g.scene = in.text();
    g.list = in.text();
    g.title = in.text();
    const std::uint64_t serial = in.varint();
    g.state = in.text();
    // kind and serial are checked as the raw numbers read, before they are narrowed: a serial of
    // 4294967296 would turn into 0 if it were cast first.
    if (!in.done() || kind < std::uint8_t(Kind::Quiz) || kind > std::uint8_t(Kind::Matching) || g.scene.empty() ||
        serial > UINT32_MAX)
        return fail(Problem::Damaged);
    g.kind = Kind(kind);
    g.serial = std::uint32_t(serial);
    return g;
}

std::optional<SavedGame> loadSavedGame(SavedGame::Problem* problem) {
    if (problem) *problem = SavedGame::Problem::None;
    std::optional<std::string> bytes = zw::prefs().getBytes(kSavedGameKey);
    if (!bytes) return std::nullopt;
    return SavedGame::read(*bytes, problem);
}

bool storeSavedGame(const SavedGame& game) { return zw::prefs().setBytes(kSavedGameKey, game.write()); }

void discardSavedGame() { zw::prefs().deleteBytes(kSavedGameKey); }

// Tells that bytes are stored, not that they read: a damaged record gives true here and no game
// from loadSavedGame.
bool hasSavedGame() { return zw::prefs().getBytes(kSavedGameKey).has_value(); }

std::string droppedLine(SavedGame::Problem problem) {
    if (problem == SavedGame::Problem::OtherVersion) return "上次的遊戲無法繼續：紀錄來自另一個版本的遊戲";
    return "上次的遊戲無法繼續：紀錄已損壞";
}

void setPendingResume(SavedGame game) { state().pending = std::move(game); }

std::optional<SavedGame> takePendingResume(std::string_view scene) {
    std::optional<SavedGame>& pending = state().pending;
    // Another scene leaves the pending game in place, so the right one can still take it.
    if (!pending || pending->scene != scene) return std::nullopt;
    // Emptied as it is taken, so a later load of the same scene does not resume again.
    return std::exchange(pending, std::nullopt);
}

void dropResume(const std::string& line, const std::string& why) {
    zw::logWarning("The saved game cannot be resumed: " + why);
    discardSavedGame();
    state().dropped = line;
}

std::optional<std::string> takeDroppedLine() { return std::exchange(state().dropped, std::nullopt); }
