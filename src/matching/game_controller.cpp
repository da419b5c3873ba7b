/*
 * Sets up a matching game, advances its clock and score display on each Update, and handles
 * pausing and leaving. Start finds the screen objects and the pair list, then either restores a
 * saved game or shuffles, builds and saves a new one. Update lowers timeLeft and moves scoreCount
 * towards score, and UpdateTime starts the GameOver sequence when the clock is used up. A pause
 * with its menu stops the time scale and deactivates this object, so Unpause has to undo both
 * before it restarts a sequence that was cut off.
 */
#include "matching/game_controller.h"

#include <algorithm>
#include <cmath>

#include "ads/ad_config.h"
#include "components/controller_helpers.h"
#include "menus/back_to_start_menu.h"
#include "platform/anim/animation.h"
#include "platform/core/numbers.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"

namespace Elkwood {

using namespace zw;

namespace {
const Registration<ELKGameController> reg{"ELKGameController"};
}

// Each pair kind starts with an empty list of its own rather than a null reference.
ELKGameController::ELKGameController()
    : pairs(makeList<SpriteRef>()),
      pairsTextText(makeList<Types::PairTextText>()),
      pairsImageSound(makeList<Types::PairImageSound>()),
      pairsImageImage(makeList<Types::PairImageImage>()) {}

// The quoted strings are the names scene data uses for these members, so renaming a member is
// harmless while changing its string is not.
void ELKGameController::describe(TypeBuilder<ELKGameController>& b) {
    using C = ELKGameController;
    b.fills(kBackKeyRole);  // its pause button is the back key
    b.field("eventSystem", &C::eventSystem)
        .field("pairsType", &C::pairsType)
        .field("pairs", &C::pairs)
        .field("pairsTextText", &C::pairsTextText)
        .field("pairsImageSound", &C::pairsImageSound)
        .field("pairsImageImage", &C::pairsImageImage)
        .field("defaultButton", &C::defaultButton)
        .field("firstGroup", &C::firstGroup)
        .field("secondGroup", &C::secondGroup)
        .field("randomizePairs", &C::randomizePairs)
        .field("bonusPerLevel", &C::bonusPerLevel)
        .field("currentLevel", &C::currentLevel)
        .field("levelText", &C::levelText)
        .field("levelNamePrefix", &C::levelNamePrefix)
        .field("pairsArray", &C::pairsArray)
        .field("currentPair", &C::currentPair)
        .field("pairsLeft", &C::pairsLeft)
        .field("pairsCount", &C::pairsCount)
        .field("pairsIncrease", &C::pairsIncrease)
        .field("pairsMaximum", &C::pairsMaximum)
        .field("firstOfPair", &C::firstOfPair)
        .field("firstObject", &C::firstObject)
        .field("score", &C::score)
        .field("scoreCount", &C::scoreCount)
        .field("scoreText", &C::scoreText)
        .field("highScore", &C::highScore)
        .field("time", &C::time)
        .field("timeLeft", &C::timeLeft)
        .field("timeBonus", &C::timeBonus)
        .field("timerIcon", &C::timerIcon)
        .field("timerBar", &C::timerBar)
        .field("timerText", &C::timerText)
        .field("cursor", &C::cursor)
        .field("pauseCanvas", &C::pauseCanvas)
        .field("gameOverCanvas", &C::gameOverCanvas)
        .field("victoryCanvas", &C::victoryCanvas)
        .field("isGameOver", &C::isGameOver)
        .field("mainMenuLevelName", &C::mainMenuLevelName)
        .field("soundSelect", &C::soundSelect)
        .field("soundCorrect", &C::soundCorrect)
        .field("soundWrong", &C::soundWrong)
        .field("soundTimeUp", &C::soundTimeUp)
        .field("soundLevelUp", &C::soundLevelUp)
        .field("soundGameOver", &C::soundGameOver)
        .field("soundVictory", &C::soundVictory)
        .field("soundSourceTag", &C::soundSourceTag)
        .field("soundSource", &C::soundSource)
        .field("confirmButton", &C::confirmButton)
        .field("pauseButton", &C::pauseButton)
        .field("isPaused", &C::isPaused)
        .field("buttonBeforePause", &C::buttonBeforePause)
        .field("index", &C::index)
        .field("gameTitle", &C::gameTitle);
    // The interstitial handle and its request belong to the ads layer and are not scene data.
    b.op("Pause", &C::Pause)
        .op("Unpause", &C::Unpause)
        .op("SelectObject", &C::SelectObject)
        .op("UpdateScore", &C::UpdateScore)
        .op("UpdateTime", &C::UpdateTime)
        .op("Restart", &C::Restart)
        .op("MainMenu", &C::MainMenu)
        .op("UpdateLevel", &C::UpdateLevel)
        .op("UpdateLevelTextText", &C::UpdateLevelTextText)
        .op("UpdateLevelImageSound", &C::UpdateLevelImageSound)
        .op("UpdateLevelImageImage", &C::UpdateLevelImageImage)
        .op("LevelUp", &C::LevelUp)
        .op("GameOver", &C::GameOver)
        .op("Victory", &C::Victory)
        .op("ShuffleSpritePairs", &C::ShuffleSpritePairs)
        .op("ShuffleTextTextPairs", &C::ShuffleTextTextPairs)
        .op("ShuffleImageSoundPairs", &C::ShuffleImageSoundPairs)
        .op("ShuffleImageImagePairs", &C::ShuffleImageImagePairs)
        .op("SaveGame", &C::SaveGame)
        .op("DiscardSavedGame", &C::DiscardSavedGame);
}

namespace {
template <class T> bool filled(const ListRef<T>& list) { return list && !list->empty(); }
}  // namespace

void ELKGameController::Start() {
    auto& adLayer = ads();
    interstitial = adLayer.createInterstitial(adConfig().matchingInterstitialId);
    request = AdRequest::Builder().build();
    adLayer.loadInterstitial(interstitial, request);

    Input::setMultiTouchEnabled(false);
    eventSystem = EventSystem::current();

    if (gameOverCanvas) gameOverCanvas->setActive(false);
    if (victoryCanvas) victoryCanvas->setActive(false);
    if (pauseCanvas) pauseCanvas->setActive(false);

    Engine& e = engine();
    // An object found by name replaces the text the scene assigned, even with null if it holds no
    // Text; when there is no such object, the assigned one stays.
    if (GameObject* o = e.find("ScoreText")) scoreText = o->getComponent<Text>();
    UpdateScore();
    if (GameObject* o = e.find("LevelText")) levelText = o->getComponent<Text>();

    highScore = readHighScore(highScoreKey(e.sceneName()));

    findTimerDisplay(timerIcon, timerBar, timerText);
    if (GameObject* c = e.find("Cursor")) {
        cursor = c;
        // Hidden until Update sees the keyboard or gamepad axes move.
        cursor->setActive(false);
    }
    // time is the full allowance and timeLeft what remains of it. This has to precede restore,
    // which puts the saved game's own clock back.
    timeLeft = time;
    if (GameObject* s = e.findWithTag(soundSourceTag)) soundSource = s;

    // A game chosen on the start menu to go on with, or else a new one (which takes the place
    // of a game saved before); with no pair list there is no board and nothing to save.
    std::optional<SavedGame> resumed = takePendingResume(e.sceneName());
    // The list must be chosen before either path below, since restoring reorders it and a new game
    // shuffles it.
    if (!choosePairs()) return;
    if (resumed) {
        std::string why;
        if (restore(*resumed, why)) {
            Pause(true);  // the player chooses when the clock runs again
        } else {
            // Only the reason "damaged" gets the line for a damaged save; any other failure is
            // told to the player as a changed list.
            dropResume(why == "damaged" ? droppedLine(SavedGame::Problem::Damaged) : kListChangedLine, why);
            e.loadScene(kStartMenuScene);
        }
        return;
    }
    discardSavedGame();
    saving_ = true;
    // Shuffling has to come before building: cards are filled from consecutive list positions
    // starting at currentPair, so a later shuffle would leave the cards and the list in
    // disagreement.
    if (randomizePairs) shufflePairs();
    buildBoardOfKind();
    // Saved only now, when the list order and the first board are both settled.
    SaveGame();
}

void ELKGameController::Update() {
    const float dt = Time::deltaTime();
    // Cleared on every Update and set again only if the count moves, because needsFrames reads it
    // to decide whether more frames are wanted.
    counting_ = false;
    if (score > scoreCount) {
        const float before = scoreCount;
        // Each frame closes a share of the remaining gap, ten times the frame time: at 0.02 s a
        // gap of 100 shrinks by 20, the next by 16. The cap of 1 makes a frame of 0.1 s or longer
        // land on the score instead of overshooting it.
        scoreCount = scoreCount + (score - scoreCount) * std::min(1.0f, 10.0f * dt);
        counting_ = scoreCount != before;  // a count that no longer moves has arrived
        UpdateScore();
    }

    // The count-up stands above this return, so it still finishes after the game has ended, while
    // the clock, cursor and pause handling below no longer run.
    if (isGameOver) {
        if (Input::GetButtonDown(confirmButton)) Restart();
        if (Input::GetButtonDown(pauseButton)) MainMenu();
        return;
    }

    if (cursor) {
        if (Input::GetAxis("Horizontal") != 0 || Input::GetAxis("Vertical") != 0) cursor->setActive(true);
        // Tested after the axes, so in a frame with both kinds of input the pointer wins and the
        // cursor is hidden.
        if (Input::GetAxisRaw("Mouse X") != 0 || Input::GetAxisRaw("Mouse Y") != 0 || Input::GetMouseButtonDown(0) ||
            Input::touchCount() > 0)
            cursor->setActive(false);
        // The cursor follows the selection while hidden too, so it is already in the right place
        // when it appears. With nothing selected it stays where it was.
        if (eventSystem)
            if (GameObject* selected = eventSystem->currentSelectedGameObject()) cursor->setPosition(selected->position());
    }

    // The last step can take timeLeft slightly below zero, which is why UpdateTime tests for zero
    // or less.
    if (timeLeft > 0) timeLeft -= dt;
    UpdateTime();

    if (Input::GetButtonDown(pauseButton)) {
        if (isPaused) Unpause();
        else Pause(true);
    } else if (Input::wentHidden() && !isPaused) {
        Pause(true);  // out of sight: the pause menu waits for the player's return
    }
}

bool ELKGameController::needsFrames() const {
    // The clock stands at time scale 0 (paused) and once the game is over.
    const bool clock = !isGameOver && timeLeft > 0 && engine().timeScale() > 0;
    // Whatever Update animates over time has to be covered by this condition, or it may stand
    // still until some input brings a frame. The score's count-up keeps frames coming even when
    // the clock has stopped.
    return clock || counting_;
}

void ELKGameController::UpdateScore() {
    // Rounding up lets the display reach the target although the count only creeps towards it:
    // 99.2 already shows as 100.
    if (scoreText) scoreText->text = formatInt((long long)std::ceil(scoreCount));
}

void ELKGameController::UpdateTime() {
    // Without a timer icon this return skips the GameOver below as well as the display, so
    // timeLeft falls but reaching zero ends nothing here.
    if (!timerIcon) return;
    if (timerBar) timerBar->fillAmount = timerFill(timeLeft, time);
    if (timerText) timerText->text = timerSeconds(timeLeft);
    // Nothing in this method remembers that the time has run out; it is the isGameOver check in
    // Update that stops further calls.
    if (timeLeft <= 0) {
        StartCoroutine(GameOver(1.2f));
        playTimeUpAnimation(timerIcon);
        playOnce(soundTimeUp);
    }
}

// Pause(false) only stops time and saves; the menu and the deactivation of this object belong to
// Pause(true). There is no check for an existing pause here, so Update tests isPaused before
// calling.
void ELKGameController::Pause(bool showMenu) {
    isPaused = true;
    Time::setTimeScale(0);
    // Recorded before the menu opens, since a panel's selection keeper can move the selection on
    // opening. Unpause hands it back.
    if (eventSystem) buttonBeforePause = eventSystem->currentSelectedGameObject();
    if (showMenu) {
        if (pauseCanvas) pauseCanvas->setActive(true);
        gameObject()->setActive(false);
    }
    SaveGame();  // as it stands now is how it goes on, after a kill as well
}

void ELKGameController::Unpause() {
    isPaused = false;
    Time::setTimeScale(1);
    if (pauseCanvas) pauseCanvas->setActive(false);
    gameObject()->setActive(true);
    if (eventSystem) eventSystem->SetSelectedGameObject(buttonBeforePause);
    // Must follow setActive(true): the level-up and the endings are coroutines of this object, and
    // its deactivation is what dropped them.
    resumeCutSequences();
}

// Leaving a game discards it: it is not offered again.
void ELKGameController::Restart() {
    DiscardSavedGame();
    // Loading the scene under its own name runs Start afresh, so score, level and list begin again
    // from the scene's data.
    engine().loadScene(engine().sceneName());
}

void ELKGameController::MainMenu() {
    DiscardSavedGame();
    // The target is scene data here, whereas a failed resume in Start goes to kStartMenuScene.
    engine().loadScene(mainMenuLevelName);
}

void ELKGameController::playOnce(const AudioClipRef& clip) const { playOneShot(soundSource, clip); }

}  // namespace Elkwood
