// The four matching scenes from their files, played as a player would: taps on the cards.
#include "matching_fixture.h"

#include <cmath>

#include "components/player_settings.h"

#include "platform/core/numbers.h"
#include "platform/ui/widgets.h"

using namespace zw;
using namespace matching_test;
using Elkwood::ELKGameController;

namespace {

// Loads real scene files through the fixture's harness h, plays them with h.tap on object paths or
// with h.key, and checks the outcome on the ELKGameController and on the canvas objects. Waits are
// spent with h.seconds or h.runUntil, because boards, end screens and scene changes come some time
// after the action that causes them. matchNextPair plays the boards in the tests that need a won
// game, while others set timeLeft almost to zero or open the pause menu. A controller pointer
// belongs to the loaded scene, so it is looked up again after each load or restart.
struct SceneCase {
    const char* scene;
    const char* kind;
    float target;  // a perfect game reaches at least this score
};

// Picks every pair of the board right, the second card first (a sound card has to come first).
// Returns false when no pair was left to pick.
bool matchNextPair(MatchingTest& t) {
    GameObject* second = t.h.find("Canvas/SecondGroup");
    if (!second) return false;
    for (GameObject* c : second->children()) {
        auto* b = c->getComponent<Button>();
        // Both checks are needed: a matched card stays visible for a while but can no longer be
        // pressed, and the cards of an old board are hidden.
        if (!c->activeSelf() || !b || !b->interactable) continue;
        // The two cards of a pair carry the same name in their groups, so this name also leads to
        // the partner in FirstGroup.
        std::string name = c->name;
        EXPECT_TRUE(t.h.tap("Canvas/SecondGroup/" + name));
        EXPECT_TRUE(t.h.tap("Canvas/FirstGroup/" + name));
        return true;
    }
    return false;
}

TEST_F(MatchingTest, EverySceneLoadsCleanAndAPerfectGameReachesItsTarget) {
    const SceneCase cases[] = {{"ZW_GameImageImageE", "ImageImage", 3000},
                               {"ZW_GameImageImageN", "ImageText", 6000},
                               {"ZW_GameImageImageH", "TextText", 9000},
                               {"ZW_GameImageSound", "ImageSound", 0}};
    for (const auto& tc : cases) {
        // Cleared for each scene so that the error count below covers this load alone.
        h.log().clear();
        ASSERT_TRUE(h.load(tc.scene)) << tc.scene;
        h.frame();
        auto* c = h.engine().findComponent<ELKGameController>();
        ASSERT_NE(c, nullptr) << tc.scene;
        EXPECT_EQ(c->pairsType, tc.kind);
        EXPECT_EQ(c->mainMenuLevelName, "ZW_MatchingSelect");
        // The streamed text is evaluated only when the check fails, so entries()[0] is read only
        // when the log has at least one entry.
        EXPECT_EQ(h.log().count(LogLevel::Error), 0) << tc.scene << ": " << h.log().entries()[0].text;
        int picked = 0;
        // The cap on picks keeps a game that never ends from looping on. When nothing can be
        // picked, the wait lets the clock and the next board move on.
        while (!c->isGameOver && picked < 200) {
            if (matchNextPair(*this)) ++picked;
            else h.seconds(0.1);  // the next board comes half a second after the last match
        }
        EXPECT_EQ(picked, int(c->currentPair)) << tc.scene;
        EXPECT_GE(c->score, tc.target) << tc.scene;
        // find gives null for a canvas that exists but is hidden, so this waits for the screen to
        // be shown and the next check proves that the other end screen is not.
        EXPECT_TRUE(h.runUntil([&] { return h.find("Canvas/VictoryCanvas") != nullptr; }, 3)) << tc.scene;
        EXPECT_EQ(h.find("Canvas/GameOverCanvas"), nullptr);
        // The key is built from the scene name, such as ZW_GameImageImageEHighScore, so the four
        // scenes do not overwrite each other's score.
        EXPECT_EQ(prefs().getFloat(std::string(tc.scene) + "HighScore"), c->score);
        GameObject* label = h.find("Canvas/VictoryCanvas/ScoreTexts/TextScore");
        ASSERT_NE(label, nullptr) << tc.scene;
        EXPECT_EQ(label->getComponent<Text>()->text, "分數 " + formatFloat(c->score));
    }
}

TEST_F(MatchingTest, TheEasySceneIsPlayedToVictoryAndItsRestartButtonStartsAgain) {
    ASSERT_TRUE(h.load("ZW_GameImageImageE"));
    h.frame();
    auto* c = h.engine().findComponent<ELKGameController>();
    ASSERT_NE(c, nullptr);
    const float bar = c->timerBar->fillAmount;
    EXPECT_GT(bar, 0.9f);
    while (!c->isGameOver) {
        if (!matchNextPair(*this)) h.seconds(0.1);
        // Bounds the loop: a game that kept dealing boards would fail here instead of running on.
        ASSERT_LT(c->currentLevel, 10);
    }
    EXPECT_EQ(c->currentLevel, 3);  // boards of 4, 6 and 8 pairs
    EXPECT_GE(c->score, 3000);
    ASSERT_TRUE(h.runUntil([&] { return h.find("Canvas/VictoryCanvas/Panel/Restart") != nullptr; }, 3));
    ASSERT_TRUE(h.tap("Canvas/VictoryCanvas/Panel/Restart"));
    h.frame();
    auto* again = h.engine().findComponent<ELKGameController>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(h.engine().sceneName(), "ZW_GameImageImageE");
    EXPECT_FALSE(again->isGameOver);
    // The new controller has to start with the high score that the victory just stored, which
    // shows that the value outlives the reload.
    EXPECT_EQ(again->highScore, prefs().getFloat("ZW_GameImageImageEHighScore"));
}

TEST_F(MatchingTest, ThePauseMenuOfASceneResumesWithItsOwnButton) {
    ASSERT_TRUE(h.load("ZW_GameImageImageN"));
    h.frame();
    auto* c = h.engine().findComponent<ELKGameController>();
    ASSERT_TRUE(h.tap("Canvas/TopBar/PauseButton"));
    EXPECT_TRUE(c->isPaused);
    ASSERT_NE(h.find("Canvas/PauseCanvas/Panel/Resume"), nullptr);
    ASSERT_TRUE(h.tap("Canvas/PauseCanvas/Panel/Resume"));
    EXPECT_FALSE(c->isPaused);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(h.find("Canvas/PauseCanvas"), nullptr);

    // Restarting from the pause menu sets time going again before the scene comes back.
    ASSERT_TRUE(h.tap("Canvas/TopBar/PauseButton"));
    ASSERT_TRUE(h.tap("Canvas/PauseCanvas/Panel/Restart"));
    EXPECT_EQ(Time::timeScale(), 1);
    // The scene change is not immediate, so the new controller is looked up only after this wait.
    h.seconds(0.6);
    auto* again = h.engine().findComponent<ELKGameController>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, c);
    EXPECT_EQ(h.engine().sceneName(), "ZW_GameImageImageN");
    EXPECT_FALSE(again->isPaused);
}

// The name of the selected widget's screen: the canvas below "Canvas" that holds it.
std::string selectedScreen() {
    // With no event system or no selection the result is an empty string, which fails a comparison
    // with a screen name instead of crashing.
    GameObject* o = EventSystem::current() ? EventSystem::current()->currentSelectedGameObject() : nullptr;
    if (!o) return "";
    std::string path = o->path();  // Canvas/<screen>/...
    // For Canvas/PauseCanvas/Panel/Resume the first slash is at 6, so from is 7; the next slash is
    // at 18, and the 11 characters between them are PauseCanvas.
    size_t from = path.find('/') + 1;
    return path.substr(from, path.find('/', from) - from);
}

TEST_F(MatchingTest, KeysWorkTheMenuOrEndScreenInFrontOfTheBoard) {
    ASSERT_TRUE(h.load("ZW_GameImageImageN"));
    h.frame();
    auto* c = h.engine().findComponent<ELKGameController>();
    h.key(Key::Escape);
    ASSERT_TRUE(c->isPaused);
    // No key may move the selection to a card behind the menu. The Up presses also bring it back
    // to the top, which the Return below relies on.
    for (Key k : {Key::Down, Key::Down, Key::Down, Key::Down, Key::Up, Key::Up, Key::Up, Key::Up, Key::Left}) {
        h.key(k);
        EXPECT_EQ(selectedScreen(), "PauseCanvas");
    }
    h.key(Key::Return);  // the resume button, at the top of the menu
    EXPECT_FALSE(c->isPaused);
    EXPECT_EQ(selectedScreen(), "SecondGroup");

    // Less than one frame is left, so the clock runs out on the next one.
    c->timeLeft = 0.001f;
    ASSERT_TRUE(h.runUntil([&] { return h.find("Canvas/GameOverCanvas/Panel/Menu") != nullptr; }, 3));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), h.find("Canvas/GameOverCanvas/Panel/Restart"));
    // The order matters: these moves have to end on the menu button, which is asserted before
    // Return is pressed.
    for (Key k : {Key::Down, Key::Down, Key::Down, Key::Right}) {
        h.key(k);
        EXPECT_EQ(selectedScreen(), "GameOverCanvas");
    }

    // Return on the menu button leaves for the difficulty screen; it does not restart the game.
    ASSERT_EQ(EventSystem::current()->currentSelectedGameObject(), h.find("Canvas/GameOverCanvas/Panel/Menu"));
    h.key(Key::Return);
    h.seconds(0.6);
    EXPECT_EQ(h.engine().sceneName(), "ZW_MatchingSelect");
}

TEST_F(MatchingTest, TheMenuButtonsOfASceneLeaveForTheDifficultyScreen) {
    for (const char* path : {"Canvas/GameOverCanvas/Panel/Menu", "Canvas/PauseCanvas/Panel/Menu"}) {
        ASSERT_TRUE(h.load("ZW_GameImageImageE"));
        h.frame();
        auto* c = h.engine().findComponent<ELKGameController>();
        if (std::string(path).find("Pause") != std::string::npos) {
            ASSERT_TRUE(h.tap("Canvas/TopBar/PauseButton"));
        } else {
            c->timeLeft = 0.001f;
            h.seconds(1.3);
        }
        // Cleared so that the error searched for below can only come from this tap.
        h.log().clear();
        ASSERT_TRUE(h.tap(path)) << path;
        h.seconds(0.6);
        bool loaded = h.engine().sceneName() == "ZW_MatchingSelect";
        bool tried = h.log().contains(LogLevel::Error, "Scene 'ZW_MatchingSelect'");
        // Either result proves that the button asked for the right scene: it was loaded, or the
        // attempt was logged as an error naming it.
        EXPECT_TRUE(loaded || tried) << path;
    }
}

TEST_F(MatchingTest, OnePressOfTheBackKeyAfterTheEndLeavesForTheDifficultyScreenAndStaysThere) {
    ASSERT_TRUE(h.load("ZW_GameImageImageE"));
    h.frame();
    h.engine().findComponent<ELKGameController>()->timeLeft = 0.001f;
    ASSERT_TRUE(h.runUntil([&] { return h.find("Canvas/GameOverCanvas/Panel/Menu") != nullptr; }, 3));
    h.key(Key::Escape);  // the press leaves the game; its release comes in the menu
    // Long enough for the key release to arrive in the new scene; if that counted as another back
    // press, the scene name or the quit flag would show it.
    h.seconds(1);
    EXPECT_EQ(h.engine().sceneName(), "ZW_MatchingSelect");
    EXPECT_FALSE(h.engine().quitRequested());
}

TEST_F(MatchingTest, AWrongPairShowsItsCrossOnBothCardsUntilTheNextPickWithOrWithoutMotion) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        setPrefs(nullptr);
        // Set before the load, so the scene is played under this setting from its first frame.
        Settings::setOn(Settings::kReducedMotion, reduced);
        ASSERT_TRUE(h.load("ZW_GameImageImageE"));
        h.frame();
        GameObject* first = h.find("Canvas/FirstGroup")->child(0);
        GameObject* other = nullptr;
        // Ends with the last visible card whose name differs from the first one's, which makes a
        // wrong partner.
        for (GameObject* c : h.find("Canvas/SecondGroup")->children())
            if (c->activeSelf() && c->name != first->name) other = c;
        ASSERT_TRUE(first && other);
        ASSERT_TRUE(h.tap(first->path()));
        ASSERT_TRUE(h.tap(other->path()));
        float turn = 0;
        for (int i = 0; i < 30; ++i) {
            EXPECT_TRUE(h.find(first->path() + "/WrongMark"));
            EXPECT_TRUE(h.find(other->path() + "/WrongMark"));
            // Keeps the largest turn to either side over all 30 frames, since a single sample
            // could fall on a moment when the card is upright.
            turn = std::max(turn, std::fabs(other->localRotation()));
            h.frame();
        }
        // The shake is the only thing reduced motion takes away.
        if (reduced) {
            EXPECT_EQ(turn, 0);
        } else {
            EXPECT_GT(turn, 1);
        }
        // One tap on one of the two cards has to remove the marks from both.
        ASSERT_TRUE(h.tap(other->path()));
        EXPECT_FALSE(h.find(first->path() + "/WrongMark"));
        EXPECT_FALSE(h.find(other->path() + "/WrongMark"));
    }
}

}  // namespace
