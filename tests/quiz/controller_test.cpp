// Set-up, the start screen, the per-frame step (timer, score count-up, keyboard mode) and a
// second start in the same scene.
#include "ads/ad_config.h"
#include "platform/input/input.h"
#include "quiz_fixture.h"

using namespace quiztest;
using zw::LogLevel;

namespace {

// Runs the quiz controller inside a headless scene and checks its fields, labels and ad calls
// after set-up, after taps and frame by frame. A test hands `load` the controller fields as JSON,
// usually with a list built here, then waits for a question before it answers or changes state.
// Input goes through the harness as taps, touches and keys, so the controller meets it in its own
// frame step. Some tests also write controller fields directly, to reach a state that play would
// take long to reach.
class Controller : public QuizTest {
protected:
    // Question i carries the text "q" plus i, so `list(3)` gives q0, q1 and q2, and a test can
    // tell from the label which one is shown. Bonus and time are the same for the whole list,
    // which keeps expected scores independent of the question drawn.
    Json list(int n, float bonus = 10, float time = 10) {
        Json l = Json::array();
        for (int i = 0; i < n; ++i) l.push_back(question("q" + std::to_string(i), bonus, time));
        return l;
    }
};

TEST_F(Controller, SetUpHidesTheScreensLoadsTheInterstitialAndWaitsOnTheStartScreen) {
    load({{"questions", list(4)}, {"startCanvas", "@Canvas/StartScreen"}, {"questionsPerGroup", 1}});
    for (const char* hidden : {"Canvas/GameOverScreen", "Canvas/VictoryScreen", "Canvas/LargerImageScreen",
                               "Canvas/XmlErrorScreen", "Canvas/QuestionPanel/ButtonContinue",
                               "Canvas/QuestionPanel/ButtonShare", "Canvas/QuestionPanel/Image", "Canvas/Answer0"})
        EXPECT_FALSE(h.find(hidden)) << hidden;
    EXPECT_TRUE(h.find("Canvas/StartScreen"));
    EXPECT_FALSE(zw::Input::multiTouchEnabled());
    EXPECT_EQ(c->eventSystem, zw::EventSystem::current());
    EXPECT_EQ(c->timerIcon, h.find("Canvas/TimerIcon"));
    // `h.find` gives nothing for this path while the image is hidden, as the loop above checks, so
    // the image is looked up from its parent instead.
    EXPECT_EQ(c->imageObject, h.find("Canvas/QuestionPanel")->find("Image"));
    EXPECT_FALSE(h.find("Canvas/QuestionPanel")->getComponent<zw::Button>()->enabled());
    // Must be an ASSERT: the next lines index the first recorded call, which has to exist.
    ASSERT_EQ(ads->count("createInterstitial"), 1);
    EXPECT_EQ(ads->callsNamed("createInterstitial")[0].args[0], adConfig().quizInterstitialId);
    EXPECT_EQ(ads->callsNamed("loadInterstitial")[0].args[1], "{max_ad_content_rating=T}");

    // The slider sets the number of players, halves to even.
    auto* slider = h.find("Canvas/StartScreen/NumberOfPlayers")->getComponent<zw::Slider>();
    // 2.5 is the telling value: rounding halves up would give 3, while half to even gives 2. The
    // group size of 1 from the load has to follow the players, so it becomes 2 here and 4 after
    // the next step.
    slider->SetValue(2.5f);
    EXPECT_EQ(c->numberOfPlayers, 2);
    EXPECT_EQ(c->questionsPerGroup, 2);
    slider->SetValue(3.5f);
    EXPECT_EQ(c->numberOfPlayers, 4);
    EXPECT_EQ(text("Canvas/StartScreen/NumberOfPlayers/HandleSlideArea/Handle/Text"), "4 PLAYERS");
    EXPECT_EQ(c->questionsPerGroup, 4);

    // Two seconds without a tap must not start the game; a `currentQuestion` of -1 means that none
    // has been asked.
    h.seconds(2);
    EXPECT_FALSE(c->askingQuestion);
    EXPECT_EQ(c->currentQuestion, -1);
    ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
    EXPECT_FALSE(h.find("Canvas/StartScreen"));
    ASSERT_TRUE(waitForQuestion());
    EXPECT_EQ(c->currentQuestion, 0);
    EXPECT_EQ(played("sounds/question"), 1);
}

TEST_F(Controller, WithoutAStartScreenTheGameStartsInTheSetUpFrame) {
    load({{"questions", list(3)}, {"questionLimit", 7}});
    // A limit of 7 over three questions is cut to the length of the list.
    EXPECT_EQ(c->questionLimit, 3);
    EXPECT_EQ(c->currentQuestion, -1);
    ASSERT_TRUE(waitForQuestion());
    EXPECT_EQ(text("Canvas/QuestionPanel/Text"), "q0");
    EXPECT_EQ(text("Canvas/Answer2/Text"), "A2");
}

TEST_F(Controller, TimerLabelRoundsHalvesToEvenAndIsEmptyBetweenQuestions) {
    load({{"questions", list(3, 10, 10)}});
    ASSERT_TRUE(waitForQuestion());
    // With time running, the frame would take its share off 9.5 before the label is written, and
    // the label would show 9 instead of 10.
    h.engine().setTimeScale(0);  // the countdown stands still; the label follows timeLeft
    // 8.5 goes down to 8 and 9.5 up to 10, each to the even neighbour; 2.5 goes to 2 for the same
    // reason.
    for (auto [left, label] : {std::pair{8.5f, "8"}, {9.5f, "10"}, {0.4f, "0"}, {2.5f, "2"}}) {
        c->timeLeft = left;
        h.frame();
        EXPECT_EQ(text("Canvas/TimerIcon/Text"), label) << left;
    }
    // The loop leaves `timeLeft` at 2.5, which is a quarter of the question's 10 seconds.
    EXPECT_FLOAT_EQ(c->timerBar->fillAmount, 0.25f);
    h.engine().setTimeScale(1);
    answer(true);
    // Half a second of frames at 60 a second after the answer: the label has to be empty and the
    // bar nearly full again before another question starts the countdown.
    h.frames(30);
    EXPECT_EQ(text("Canvas/TimerIcon/Text"), "");
    EXPECT_GT(c->timerBar->fillAmount, 0.99f);
}

TEST_F(Controller, ScoreCountsUpASixthOfTheRestPerFrameAndEndsExactly) {
    load({{"questions", list(3, 100, 10)}});
    ASSERT_TRUE(waitForQuestion());
    auto& ann = (*c->players)[0];
    answer(true);  // the tap's release frame already counts once
    // The whole bonus goes into `scoreCount` at once, while `score` is the shown number that
    // follows it frame by frame.
    EXPECT_EQ(ann.scoreCount, 100);
    EXPECT_EQ(ann.score, 17);  // ceil(100 / 6)
    h.frame();
    EXPECT_EQ(ann.score, 31);  // ceil(17 + 83 / 6)
    // Rounding up is what lets the count arrive: from 99 the step gives ceil(99 + 1 / 6) = 100,
    // where a plain sixth would only creep closer.
    h.seconds(2);
    EXPECT_EQ(ann.score, 100);
    EXPECT_EQ(text("Canvas/PlayersObject/P0/Score"), "100");
    // A shown score above `scoreCount` is left alone; the count runs upwards only.
    ann.score = 150;
    h.frames(3);
    EXPECT_EQ(ann.score, 150);
}

TEST_F(Controller, KeyboardModeTurnsOnWithAnAxisAndOffWithTouchOrMouse) {
    load({{"questions", list(3)}});
    ASSERT_TRUE(waitForQuestion());
    h.setKey(zw::Key::Right, true);
    h.frames(3);
    EXPECT_TRUE(c->keyboardControls);
    h.setKey(zw::Key::Right, false);
    // Letting go of the key does not end keyboard mode; it takes pointer input to do that.
    h.frames(20);
    EXPECT_TRUE(c->keyboardControls);
    // An axis and a touch in the same frame: off.
    h.setKey(zw::Key::Right, true);
    h.setTouches(1);
    h.frames(2);
    EXPECT_FALSE(c->keyboardControls);
    h.setTouches(0);
    h.setKey(zw::Key::Right, false);
}

TEST_F(Controller, KeyboardModeSelectsTheFirstAnswerOfTheNextQuestion) {
    load({{"questions", list(3)}});
    ASSERT_TRUE(waitForQuestion());
    c->keyboardControls = true;
    answer(true);
    c->keyboardControls = true;  // the tap itself was pointer input
    // Moves on without a tap on the continue button, since a tap would switch keyboard mode off
    // again before the next question appears.
    c->SkipQuestion();
    ASSERT_TRUE(waitForQuestion());
    EXPECT_EQ(zw::EventSystem::current()->currentSelectedGameObject(), h.find("Canvas/Answer0"));
}

TEST_F(Controller, ASecondStartReusesTheTabsAndClampsToTheNewList) {
    load({{"questions", list(4)}, {"questionLimit", 3}, {"sortQuestions", false}});
    ASSERT_TRUE(waitForQuestion());
    answer(true);
    ASSERT_TRUE(next());
    EXPECT_EQ(h.find("Canvas/ProgressObject")->childCount(), 4);
    (*c->players)[0].lives = 2;
    // The first start left the limit at 3, so a list of two makes the second start lower it to 2.
    c->SetQuestions(zw::makeList<Owlery::Types::Question>(2));
    zw::sendMessage(*h.find("GameController"), "StartGame");
    EXPECT_EQ(c->questionLimit, 2);
    EXPECT_EQ(h.find("Canvas/ProgressObject")->childCount(), 4);  // no template left to copy
    EXPECT_EQ(c->questionLimitCount, 2);                          // no progress label: the count carries on
    // A second start does not reset the players: the lives set to 2 above and the 10 points from
    // the first answer are both kept.
    EXPECT_EQ((*c->players)[0].lives, 2);
    EXPECT_EQ((*c->players)[0].scoreCount, 10);
}

TEST_F(Controller, ProgressLabelShowsAskedQuestionsOverTheLimit) {
    // Edits the scene's JSON, adding a Text child to ProgressObject among the children of the
    // first root object. The presence of this label changes how a second start treats the question
    // count.
    auto withLabel = [](Json& scene) {
        for (auto& o : scene["objects"][0]["children"])
            if (o["name"] == "ProgressObject")
                o["children"].push_back(
                    {{"name", "Text"}, {"rect", {{"size", {80, 40}}}}, {"components", {{{"type", "Text"}}}}});
    };
    load({{"questions", list(4)}, {"questionLimit", 3}, {"sortQuestions", false}}, withLabel);
    EXPECT_EQ(text("Canvas/ProgressObject/Text"), "0/3");
    ASSERT_TRUE(waitForQuestion());
    EXPECT_EQ(text("Canvas/ProgressObject/Text"), "1/3");
    answer(true);
    ASSERT_TRUE(next());
    EXPECT_EQ(text("Canvas/ProgressObject/Text"), "2/3");
    // With the label, a second start counts from 0 again.
    zw::sendMessage(*h.find("GameController"), "StartGame");
    EXPECT_EQ(c->questionLimitCount, 0);
    EXPECT_EQ(text("Canvas/ProgressObject/Text"), "0/3");

    // No limit: no tabs, "0/0", and the label stays as it is while questions are asked.
    load({{"questions", list(4)}, {"questionLimit", 0}}, withLabel);
    // Four questions without a limit produce no row of tabs: apart from the label added above
    // there is a single child.
    EXPECT_EQ(h.find("Canvas/ProgressObject")->childCount(), 2);
    EXPECT_EQ(text("Canvas/ProgressObject/Text"), "0/0");
    ASSERT_TRUE(waitForQuestion());
    answer(true);
    ASSERT_TRUE(next());
    EXPECT_EQ(text("Canvas/ProgressObject/Text"), "0/0");
    EXPECT_EQ(c->questionLimitCount, 0);
}

}  // namespace
