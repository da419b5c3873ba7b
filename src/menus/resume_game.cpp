/*
 * Decides at start whether the menu offers the stored game, a line saying why it was dropped, or
 * neither, and on a press hands the game to its scene. The line travels through the run's state:
 * dropResume sets it, and takeDroppedLine reads and clears it, so it shows once. Continue reads
 * the store anew and does not rely on what Start loaded.
 */
#include "menus/resume_game.h"

#include "menus/saved_game.h"
#include "menus/scene_loader.h"
#include "platform/core/engine.h"
#include "quiz/custom_list.h"

namespace {
const zw::Registration<ResumeGame> reg{"ResumeGame"};

void setLabel(zw::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->getComponent<zw::Text>() : nullptr) t->text = text;
}
}  // namespace

void ResumeGame::describe(zw::TypeBuilder<ResumeGame>& b) {
    b.field("entry", &ResumeGame::entry)
        .field("gameName", &ResumeGame::gameName)
        .field("notice", &ResumeGame::notice)
        .field("subtitle", &ResumeGame::subtitle);
    b.op("Continue", &ResumeGame::Continue);
}

void ResumeGame::Start() {
    std::string line = takeDroppedLine().value_or("");
    SavedGame::Problem problem = SavedGame::Problem::None;
    std::optional<SavedGame> game = loadSavedGame(&problem);
    // No game together with Problem::None means an empty store, which needs no notice.
    if (!game && problem != SavedGame::Problem::None) {
        dropResume(droppedLine(problem), problem == SavedGame::Problem::OtherVersion
                                             ? "it was saved by another version of the game"
                                             : "its record is damaged or cut");
        // dropResume has just set a new line. Left untaken, it would show at the menu's next
        // start.
        line = takeDroppedLine().value_or("");
    }
    if (game) setLabel(gameName, game->title);
    show(game.has_value(), line);
}

void ResumeGame::show(bool entryShown, const std::string& line) {
    if (entry) entry->setActive(entryShown);
    if (notice) {
        notice->setActive(!line.empty());
        setLabel(notice, line);
    }
    if (subtitle) subtitle->setActive(!entryShown && line.empty());
}

void ResumeGame::Continue() {
    std::optional<SavedGame> game = loadSavedGame();
    if (!game) return show(false, "");
    // A list the player brought is read again, as when the game began.
    std::string why;
    if (!game->list.empty() && !Owlery::OWLCustomList::choose(game->list, why)) {
        dropResume("上次的遊戲無法繼續：題目檔案讀不到了", "its question list cannot be read: " + why);
        return show(false, takeDroppedLine().value_or(""));
    }
    auto* loader = entry ? entry->getComponent<SceneLoaderBase>() : nullptr;
    // Checked before the game is made pending, so that none is left waiting without a load to take
    // it.
    if (!loader) return;
    // (Pressed twice, the game is chosen twice: the first load takes it.)
    setPendingResume(*game);
    loader->levelName = game->scene;
    loader->LoadLevel();
}
