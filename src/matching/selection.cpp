// Picking cards, scoring a matched pair, and the sequences that move the game on: the next
// board, game over when the clock ran out, and victory when the pair set is used up.
#include <cstdlib>

#include "matching/game_controller.h"
#include "components/controller_helpers.h"
#include "components/play_sound.h"
#include "platform/anim/animation.h"
#include "platform/core/numbers.h"
#include "platform/store/prefs.h"

namespace Elkwood {

using namespace zw;

namespace {

// Interstitials are shown at a game over only from this score on.
constexpr float kGameOverAdScore = 1600;

void playState(GameObject* card, const char* state) {
    if (!card) return;
    if (auto* a = card->getComponent<Animator>()) a->Play(state);
}

void setChildrenInteractable(GameObject* group, bool on) {
    if (!group) return;
    for (GameObject* child : group->children())
        if (auto* b = child->getComponent<Button>()) b->interactable = on;
}

Text* labelBelow(GameObject* canvas, const char* path) {
    GameObject* o = canvas->find(path);
    return o ? o->getComponent<Text>() : nullptr;
}

template <class T> size_t sizeOf(const ListRef<T>& list) { return list ? list->size() : 0; }

// The card's ✗, its optional child "WrongMark": a wrong pair says so by a sign as well as by
// its shake, which reduced motion leaves out.
void showWrongMark(GameObject* card, bool on) { showChild(card, "WrongMark", on); }

}  // namespace

// Picks go in twos, and firstOfPair tells whether this card opens a pair or closes one. A closing
// pick ends in one of three ways: the same card again drops the pick, a card of the same name
// scores, and another card is marked wrong.
void ELKGameController::SelectObject(GameObject* card) {
    if (!card) return;
    // The last wrong pair keeps its marks until the next pick.
    for (GameObject*& marked : wrongPair_) {
        showWrongMark(marked, false);
        marked = nullptr;
    }
    if (firstOfPair) {
        playState(card, "PairSelect");
        firstObject = card;
        firstOfPair = false;
        if (soundSource) {
            playOnce(soundSelect);
            if (auto* sound = card->getComponent<ELKPlaySound>()) sound->PlaySoundCurrent();
        }
        // The picture cards unlock here and lock again after the closing pick, so the next pair
        // has to start in secondGroup.
        if (pairsType == "ImageSound") setChildrenInteractable(firstGroup, true);
        SaveGame();
        return;
    }

    const bool animated = card->getComponent<Animator>() != nullptr;
    // This test comes before the name test because a card's name equals its own: without it,
    // picking "Pair3" twice would score as a match.
    if (card == firstObject) {
        if (animated) playState(card, "PairIdle");
    } else if (firstObject && card->name == firstObject->name) {
        if (animated) {
            playState(card, "PairCorrect");
            playState(firstObject, "PairCorrect");
        }
        score += bonusPerLevel;
        UpdateScore();
        for (GameObject* c : {card, firstObject})
            if (auto* b = c->getComponent<Button>()) {
                b->interactable = false;
                // Clearing interactable is not enough for ImageSound: the next opening pick sets
                // it again on firstGroup's buttons, found cards included, so the listeners go too.
                b->onClick.RemoveAllListeners();
            }
        playOnce(soundCorrect);
        matched_.push_back(std::atoi(card->name.c_str() + 4));  // "Pair" + its list position
        pairsLeft -= 1;
        if (pairsLeft <= 0) StartCoroutine(LevelUp(0.5f));
    } else {
        if (animated) {
            playState(card, "PairWrong");
            playState(firstObject, "PairWrong");
        }
        wrongPair_[0] = card;
        wrongPair_[1] = firstObject;
        for (GameObject* marked : wrongPair_) showWrongMark(marked, true);
        playOnce(soundWrong);
    }

    firstOfPair = true;
    if (pairsType == "ImageSound") setChildrenInteractable(firstGroup, false);
    // The loop runs on past the first hit, so the last button of secondGroup that can still be
    // pressed ends up selected.
    if (eventSystem && secondGroup)
        for (GameObject* child : secondGroup->children())
            if (auto* b = child->getComponent<Button>(); b && b->interactable) eventSystem->SetSelectedGameObject(child);
    // Saved after firstOfPair is set again, so the saved game records no picked card.
    SaveGame();
}

// currentPair is the list position of the next pair to deal: with 10 pairs and currentPair at 10
// nothing remains. A negative value is raised to 0 first, as size_t would turn it into a huge
// number.
bool ELKGameController::pairsRemainInAnyList() const {
    const size_t next = size_t(std::max(0, currentPair));
    return next < sizeOf(pairs) || next < sizeOf(pairsTextText) || next < sizeOf(pairsImageSound) ||
           next < sizeOf(pairsImageImage);
}

// Deals from currentPair on, so restore sets that position before calling this. An unknown kind
// builds nothing.
void ELKGameController::buildBoardOfKind() {
    if (pairsType == "ImageText") UpdateLevel();
    else if (pairsType == "TextText") UpdateLevelTextText();
    else if (pairsType == "ImageSound") UpdateLevelImageSound();
    else if (pairsType == "ImageImage") UpdateLevelImageImage();
}

// levelUpUnderway_ is up only during the wait. A run cut there leaves it set for
// resumeCutSequences, and clearing it before the board changes keeps the level from being raised
// twice.
Task ELKGameController::LevelUp(float delay) {
    levelUpUnderway_ = true;
    co_await WaitSeconds(delay);
    levelUpUnderway_ = false;
    for (GameObject* card : pairsArray)
        if (card) card->setActive(false);
    pairsArray.clear();
    if (pairsRemainInAnyList()) {
        currentLevel += 1;
        // With 5 pairs, an increase of 2 and a maximum of 6, the next board gets 6. The inner max
        // keeps the upper bound from falling below 0, which std::clamp does not allow.
        pairsCount = std::clamp(pairsCount + pairsIncrease, 0, std::max(0, pairsMaximum));
        playOnce(soundLevelUp);
        buildBoardOfKind();
        timeLeft += timeBonus;
        UpdateTime();
        SaveGame();
    } else {
        StartCoroutine(Victory(1.2f));
    }
}

void ELKGameController::storeBetterHighScore() {
    if (score > highScore) {
        highScore = score;
        prefs().setFloat(highScoreKey(engine().sceneName()), score);
    }
}

// isGameOver goes up before the wait, and from then on SaveGame writes nothing.
Task ELKGameController::GameOver(float delay) {
    isGameOver = true;
    gameOverUnderway_ = true;
    co_await WaitSeconds(delay);
    gameOverUnderway_ = false;
    if (!gameOverCanvas) {
        DiscardSavedGame();
        co_return;
    }
    auto& adLayer = ads();
    // Read once, so one call either shows or loads, not both. A loaded interstitial with a score
    // of 1599 is left for later; at 1600 it is shown.
    const bool loaded = adLayer.isLoaded(interstitial);
    if (loaded && score >= kGameOverAdScore) adLayer.showInterstitial(interstitial);
    else if (!loaded) adLayer.loadInterstitial(interstitial, request);
    gameOverCanvas->setActive(true);
    if (Text* t = labelBelow(gameOverCanvas, "ScoreTexts/TextScore")) t->text = "分數 " + formatPoints(score);
    // Stored before the label below is filled, so a new best already appears in it.
    storeBetterHighScore();
    if (Text* t = labelBelow(gameOverCanvas, "ScoreTexts/TextHighScore"))
        t->text = highScoreLine(highScore, prefs().isKept(highScoreKey(engine().sceneName())));
    playOnce(soundGameOver);
    DiscardSavedGame();  // the game is over
}

// Follows the steps of GameOver, but a loaded interstitial is shown whatever the score.
Task ELKGameController::Victory(float delay) {
    isGameOver = true;
    victoryUnderway_ = true;
    co_await WaitSeconds(delay);
    victoryUnderway_ = false;
    if (!victoryCanvas) {
        DiscardSavedGame();
        co_return;
    }
    auto& adLayer = ads();
    if (adLayer.isLoaded(interstitial)) adLayer.showInterstitial(interstitial);
    else adLayer.loadInterstitial(interstitial, request);
    victoryCanvas->setActive(true);
    Text* scoreLabel = labelBelow(victoryCanvas, "ScoreTexts/TextScore");
    Text* bestLabel = labelBelow(victoryCanvas, "ScoreTexts/TextHighScore");
    if (scoreLabel && bestLabel) {
        scoreLabel->text = "分數 " + formatPoints(score);
        storeBetterHighScore();
        bestLabel->text = highScoreLine(highScore, prefs().isKept(highScoreKey(engine().sceneName())));
    }
    playOnce(soundVictory);
    DiscardSavedGame();  // the game is won
}

// Restarts a sequence whose flag outlived its coroutine, with no delay. A levelUpUnderway_ taken
// back by restore is carried on the same way.
void ELKGameController::resumeCutSequences() {
    // Sequences still running were not cut (a pause without its menu keeps the object active).
    if (!gameObject()->activeInHierarchy() || runningCoroutines() > 0) return;
    if (levelUpUnderway_) StartCoroutine(LevelUp(0));
    if (gameOverUnderway_) StartCoroutine(GameOver(0));
    if (victoryUnderway_) StartCoroutine(Victory(0));
}

}  // namespace Elkwood
