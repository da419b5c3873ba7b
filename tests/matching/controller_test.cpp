// The matching controller's set-up, per-frame step, clock, score count-up, pause and the
// buttons that leave a finished game.
#include "matching_fixture.h"

#include "platform/core/numbers.h"
#include "platform/ui/widgets.h"

using namespace zw;
using namespace matching_test;
using Elkwood::ELKGameController;

namespace {

// The holder is added after the controller, so the list stands in its own component beside it.
// "pairs" is the field that ELKPairsImageText reads.
Json imageTextScene(int pairs) {
    Json scene = baseScene();
    addHolder(scene, "ELKPairsImageText", "pairs", imageTextPairs(pairs));
    return scene;
}

std::string textOf(Harness& h, const std::string& path) {
    GameObject* o = h.find(path);
    return o && o->getComponent<Text>() ? o->getComponent<Text>()->text : "<none>";
}

TEST_F(MatchingTest, SetUpFindsItsScreenHidesTheCanvasesAndAsksForAnInterstitial) {
    // The key is the scene name followed by "HighScore". It has to be stored before start(),
    // because the controller reads it during its first frame.
    prefs().setFloat("TestSceneHighScore", 1234);
    ELKGameController& c = start(imageTextScene(4));
    EXPECT_EQ(c.eventSystem, EventSystem::current());
    EXPECT_FALSE(Input::multiTouchEnabled());
    // The fixture builds all three canvases switched on. The harness does not find a hidden
    // object, so a null here means that set-up has hidden the canvas.
    for (const char* canvas : {"Canvas/PauseMenu", "Canvas/GameOver", "Canvas/Victory"})
        EXPECT_EQ(h.find(canvas), nullptr) << canvas;
    EXPECT_EQ(textOf(h, "ScoreText"), "0");
    EXPECT_EQ(textOf(h, "LevelText"), "Level 1");
    EXPECT_EQ(c.highScore, 1234);
    ASSERT_NE(c.timerBar, nullptr);
    ASSERT_NE(c.timerText, nullptr);
    ASSERT_NE(c.cursor, nullptr);
    EXPECT_FALSE(c.cursor->activeSelf());
    EXPECT_NE(c.soundSource, nullptr);
    EXPECT_EQ(c.pairsType, "ImageText");
    ASSERT_EQ(ads->count("createInterstitial"), 1);
    EXPECT_EQ(ads->callsNamed("createInterstitial")[0].args[0], adConfig().matchingInterstitialId);
    ASSERT_EQ(ads->count("loadInterstitial"), 1);
    EXPECT_EQ(ads->callsNamed("loadInterstitial")[0].args.back(), "{}");
}

TEST_F(MatchingTest, WithoutTheOptionalObjectsTheGameStillRunsButTheClockNeverEndsIt) {
    Json scene = imageTextScene(4);
    // Index 2 is the canvas. Its first four children are the optional ones, and the "@Canvas/..."
    // references go by name, so they still resolve after the erase.
    Json& kids = scene["objects"][2]["children"];
    kids.erase(kids.begin(), kids.begin() + 4);  // ScoreText, LevelText, TimerIcon, Cursor
    controllerJson(scene)["time"] = 0.1;
    ELKGameController& c = start(scene);
    EXPECT_EQ(c.scoreText, nullptr);
    EXPECT_EQ(c.timerIcon, nullptr);
    EXPECT_EQ(c.cursor, nullptr);
    h.seconds(3);
    // The clock has run from 0.1 s to well below zero, yet without the timer object the game is
    // not ended, and a pair can still be matched and scored below.
    EXPECT_LT(c.timeLeft, 0);
    EXPECT_FALSE(c.isGameOver);
    match(0);
    EXPECT_EQ(c.score, 100);
}

struct CountUpCase {
    float frameTime;
    std::vector<std::string> labels;  // after each frame
};

// Each frame closes part of the gap between label and score: the gap times 10 times the frame
// time, rounded up. At 0.025 s the share is a quarter: 100 gives 25, the remaining 75 gives 18.75,
// so 19 and a label of 44, then 56 gives 14 and 58. From 0.1 s on the share is the whole gap or
// more, and the label stops at the score.
TEST(MatchingCountUp, TheScoreLabelCountsUpByTenTimesTheFrameTimeRoundedUp) {
    const CountUpCase cases[] = {
        {0.025f, {"25", "44", "58"}}, {0.01f, {"10", "19", "28"}}, {0.1f, {"100", "100"}}, {0.5f, {"100"}}};
    for (const auto& tc : cases) {
        // The frame time is a constructor argument, so each case needs a fixture of its own.
        // Deriving a local type allows that inside a plain TEST; TestBody is pure virtual in the
        // base and must be given a body, though it is not run.
        struct Run : MatchingTest {
            explicit Run(float dt) : MatchingTest(dt) {}
            void TestBody() override {}
        } run(tc.frameTime);
        // GoogleTest does not drive this object, so SetUp and TearDown are called by hand around
        // the case.
        run.SetUp();
        ELKGameController& c = run.start(imageTextScene(4));
        // Set directly, after the first frame has run with a score of 0, so the first label
        // checked is the first step of the count.
        c.score = 100;
        for (const std::string& expected : tc.labels) {
            run.h.frame();
            EXPECT_EQ(textOf(run.h, "ScoreText"), expected) << "frame time " << tc.frameTime;
        }
        run.TearDown();
    }
}

TEST_F(MatchingTest, TimerTextRoundsHalvesToEvenAndTheBarShowsTheShareOfTimeLeft) {
    ELKGameController& c = start(imageTextScene(4));
    // Four of the five values are exact halves: 2.5 and 1.5 both give 2, and 0.5 gives 0 although
    // time is left. Rounding halves up would show 3 and 1 for 2.5 and 0.5.
    const std::pair<float, const char*> cases[] = {{2.5f, "2"}, {3.5f, "4"}, {0.5f, "0"}, {1.5f, "2"}, {7.6f, "8"}};
    for (auto [left, text] : cases) {
        c.timeLeft = left;
        // Called by name and not through a frame, since a frame would first lower timeLeft and
        // spoil the exact halves.
        c.call("UpdateTime");
        EXPECT_EQ(c.timerText->text, text) << left;
        EXPECT_FLOAT_EQ(c.timerBar->fillAmount, left / c.time);
    }
    // 300 s left of 100 s would be a share of 3, which the bar must cut to 1.
    c.timeLeft = c.time * 3;  // after time bonuses: a full bar, not more
    c.call("UpdateTime");
    EXPECT_FLOAT_EQ(c.timerBar->fillAmount, 1);
    EXPECT_FALSE(c.isGameOver);
}

// With frames this long the clock jumps well past zero in one step, and the 1.2 s wait can be
// counted in whole frames.
struct HalfSecondFrames : MatchingTest {
    HalfSecondFrames() : MatchingTest(0.5f) {}
};

TEST_F(HalfSecondFrames, TheClockEndsTheGameInTheFrameThatCrossesZeroAndOnlyOnce) {
    ELKGameController& c = start(imageTextScene(4));
    // One frame takes 0.5 s from 0.3 s and leaves -0.2 s. The value may go below zero, but the
    // label must read "0", without a minus sign.
    c.timeLeft = 0.3f;
    h.frame();
    EXPECT_FLOAT_EQ(c.timeLeft, -0.2f);
    EXPECT_EQ(c.timerText->text, "0");
    EXPECT_TRUE(c.isGameOver);
    EXPECT_EQ(plays("sounds/timeup"), 1);
    h.frames(2);  // 1.0 s: the screen waits 1.2 s
    EXPECT_EQ(h.find("Canvas/GameOver"), nullptr);
    // The third frame after the end brings the wait to 1.5 s, past 1.2 s.
    h.frame();
    EXPECT_NE(h.find("Canvas/GameOver"), nullptr);
    h.frames(4);
    EXPECT_FLOAT_EQ(c.timeLeft, -0.2f);  // no longer lowered
    EXPECT_EQ(plays("sounds/timeup"), 1);
    EXPECT_EQ(plays("sounds/gameover"), 1);
}

TEST_F(MatchingTest, PauseButtonPausesOnceAndUnpauseSelectsTheWidgetSelectedBefore) {
    ELKGameController& c = start(imageTextScene(4));
    GameObject* before = c.eventSystem->currentSelectedGameObject();
    ASSERT_NE(before, nullptr);  // the last card built
    h.key(Key::Escape);
    EXPECT_TRUE(c.isPaused);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_NE(h.find("Canvas/PauseMenu"), nullptr);
    // Pausing with the menu switches off the controller's own object, so its per-frame step stops
    // and a second Escape has nobody to answer it.
    EXPECT_FALSE(c.gameObject()->activeSelf());
    EXPECT_EQ(c.buttonBeforePause, before);
    const float left = c.timeLeft;
    h.seconds(1);
    EXPECT_EQ(c.timeLeft, left);  // time stands still
    h.key(Key::Escape);           // the controller is switched off: nothing changes
    EXPECT_TRUE(c.isPaused);
    EXPECT_NE(h.find("Canvas/PauseMenu"), nullptr);

    // Moves the selection to the menu first. Otherwise the check below would also pass if Unpause
    // left the selection alone.
    c.eventSystem->SetSelectedGameObject(h.find("Canvas/PauseMenu/Resume"));
    // The button reaches Unpause through its reference to the controller, which works although the
    // controller's object is switched off and the time scale is 0.
    ASSERT_TRUE(h.tap("Canvas/PauseMenu/Resume"));
    EXPECT_FALSE(c.isPaused);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(h.find("Canvas/PauseMenu"), nullptr);
    EXPECT_TRUE(c.gameObject()->activeSelf());
    EXPECT_EQ(c.eventSystem->currentSelectedGameObject(), before);
    h.frame();
    EXPECT_LT(c.timeLeft, left);
}

TEST_F(MatchingTest, PauseWithoutMenuStopsTimeAndTheButtonThenUnpauses) {
    ELKGameController& c = start(imageTextScene(4));
    // Without the menu the controller's object stays on, so it still sees Escape and can end the
    // pause itself.
    c.Pause(false);
    EXPECT_TRUE(c.gameObject()->activeSelf());
    EXPECT_EQ(h.find("Canvas/PauseMenu"), nullptr);
    EXPECT_EQ(Time::timeScale(), 0);
    h.key(Key::Escape);
    EXPECT_FALSE(c.isPaused);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(MatchingTest, CursorShowsForKeysHidesForPointerAndFollowsTheSelection) {
    ELKGameController& c = start(imageTextScene(4));
    // The key is held down over several frames here, unlike h.key, so that it is still down when
    // the mouse moves later.
    h.setKey(Key::Right, true);
    h.frames(3);
    EXPECT_TRUE(c.cursor->activeSelf());
    GameObject* selected = c.eventSystem->currentSelectedGameObject();
    ASSERT_NE(selected, nullptr);
    Vec3 p = c.cursor->position(), q = selected->position();
    EXPECT_FLOAT_EQ(p.x, q.x);
    EXPECT_FLOAT_EQ(p.y, q.y);
    // Keys held and the mouse moved in the same frame: the pointer wins.
    h.moveMouse({10, 10});  // the first pointer position is no motion yet
    h.frame();
    // The first move only gave the pointer a starting position; this one differs from it and
    // counts as motion.
    h.moveMouse({30, 30});
    h.frame();
    EXPECT_FALSE(c.cursor->activeSelf());
    h.setKey(Key::Right, false);
}

struct EndButtonCase {
    Key key;
    const char* scene;
};

TEST_F(MatchingTest, AfterTheEndSubmitReloadsTheSceneAndCancelLoadsTheMainMenu) {
    // Both passes share one harness. Each start() loads the scene afresh, so the second key meets
    // a game that has not ended yet.
    for (auto [key, scene] : {EndButtonCase{Key::Return, "TestScene"}, EndButtonCase{Key::Escape, "ZW_StartMenu"}}) {
        ELKGameController& c = start(imageTextScene(4));
        // Less than one frame of 1/60 s, so the next frame ends the game.
        c.timeLeft = 0.001f;
        h.frame();
        ASSERT_TRUE(c.isGameOver);
        // Drops earlier messages, so that the error looked for below can only come from this key
        // press.
        h.log().clear();
        h.key(key);
        // The fixture exists only as text, so a reload is seen as the engine's attempt to load it.
        bool loaded = h.engine().sceneName() == scene && h.engine().findComponent<ELKGameController>() != &c;
        // Loading a scene the engine cannot find logs an error with its name. That name is enough
        // to tell which scene the key asked for.
        bool tried = h.log().contains(LogLevel::Error, std::string("Scene '") + scene + "'");
        EXPECT_TRUE(loaded || tried) << scene;
    }
}

TEST_F(MatchingTest, TheFirstFilledListDecidesTheKindAndAllEmptyMeansNoBoard) {
    // The text list is added first and still loses, so the choice does not follow the order of the
    // components.
    Json both = baseScene();
    addHolder(both, "ELKPairsTextText", "pairsTextText", textTextPairs(4));
    addHolder(both, "ELKPairsImageText", "pairs", imageTextPairs(4));
    ELKGameController& c = start(both);
    EXPECT_EQ(c.pairsType, "ImageText");
    EXPECT_EQ(textOf(h, "Canvas/Second/Pair0/Text"), "貓");

    // No holder at all: the kind stays empty, no pairs are collected and no card is shown.
    Json none = baseScene();
    ELKGameController& empty = start(none);
    EXPECT_EQ(empty.pairsType, "");
    EXPECT_TRUE(empty.pairsArray.empty());
    EXPECT_TRUE(shownCards("First").empty());
}

}  // namespace
