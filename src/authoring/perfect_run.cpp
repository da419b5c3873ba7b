#include "authoring/perfect_run.h"

#include <algorithm>
#include <string>

#include "platform/headless/harness.h"
#include "platform/ui/widgets.h"
#include "quiz/game_controller.h"

namespace authoring {

namespace {

using Owlery::OWLGameController;
using Owlery::Types::Question;

// The quiz layout as the levels use it; its question limit goes back to the controller's default.
const char* const kScene =
    R"({"objects": [{"prefab": "QuizLevel", "set": {"GameController:OWLGameController.questionLimit": 0}}]})";

zw::ListRef<Question> deepCopy(const std::vector<Question>& questions) {
    auto copy = zw::makeList<Question>();
    *copy = questions;
    for (Question& q : *copy)
        if (q.answers) q.answers = std::make_shared<std::vector<Owlery::Types::Answer>>(*q.answers);
    return copy;
}

bool shown(zw::GameObject* o) { return o && o->activeInHierarchy(); }

bool canPress(zw::GameObject* o) {
    auto* button = o ? o->getComponent<zw::Button>() : nullptr;
    return shown(o) && button && button->interactable;
}

// The answer button a flawless player presses now: a right answer if one shows, else a wrong
// one not tried yet; -1 when there is nothing left to press.
int choice(const OWLGameController& c) {
    if (!c.questions || c.currentQuestion < 0 || c.currentQuestion >= int(c.questions->size())) return -1;
    const Question& q = (*c.questions)[size_t(c.currentQuestion)];
    const int shownAnswers = q.answers ? std::min(int(q.answers->size()), int(c.answerObjects.size())) : 0;
    int wrong = -1;
    for (int i = 0; i < shownAnswers; ++i) {
        if (!canPress(c.answerObjects[size_t(i)])) continue;
        if ((*q.answers)[size_t(i)].isCorrect) return i;
        if (wrong < 0) wrong = i;
    }
    return wrong;
}

}  // namespace

PerfectRun playFlawlessly(const std::vector<Question>& questions) {
    PerfectRun run;
    if (questions.empty()) return run;

    // The run has a context of its own; it reads assets where the caller's context does.
    zw::Engine* caller = zw::Engine::currentOrNull();
    const std::string assets = caller ? caller->assetDir() : std::string();
    zw::Harness h(1);
    if (!assets.empty()) h.engine().setAssetDir(assets);
    h.loadText(kScene, "ZW_PerfectRun");
    zw::GameObject* holder = h.find("GameController");
    auto* c = holder ? holder->getComponent<OWLGameController>() : nullptr;
    if (!c) return run;
    c->questions = deepCopy(questions);
    run.answerButtons = int(c->answerObjects.size());
    h.frame();
    if (!h.tap("Canvas/StartScreen/ButtonStart")) return run;
    run.played = true;

    // Every question ends by itself within its time and the reveal; this bounds a list that
    // somehow never ends.
    double budget = 30;
    for (const Question& q : questions) budget += std::max(q.time, 0.0f) + 10;
    const std::string continuePath = "Canvas/QuestionPanel/ButtonContinue";
    double elapsed = 0;
    while (!c->isGameOver && elapsed < budget) {
        const int pick = c->askingQuestion && c->timerRunning ? choice(*c) : -1;
        if (pick >= 0) {
            h.tap("Canvas/Answer" + std::to_string(pick));
        } else if (!c->askingQuestion && canPress(h.find(continuePath))) {
            h.tap(continuePath);
        } else {
            h.frame();
            elapsed += h.frameTime();
            continue;
        }
        elapsed += 2 * h.frameTime();
    }
    // The ending shows its screen after a short wait.
    h.runUntil([&] { return shown(c->victoryCanvas) || shown(c->gameOverCanvas); }, 5);

    // The result table sorts the player slots; the one in play has the only score.
    if (c->players)
        for (const Owlery::Types::Player& p : *c->players) run.score = std::max(run.score, p.scoreCount);
    run.rightAnswers = c->questionNumber;
    run.victory = shown(c->victoryCanvas);
    return run;
}

}  // namespace authoring
