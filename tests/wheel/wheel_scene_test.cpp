// The category-challenge scene played as a player would: spin, start, answer every question of a
// category, go back to the wheel, and after the third category end on the wheel's own screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/admob_controller.h"
#include "platform/ads/recording_ads.h"
#include "platform/audio/audio.h"
#include "platform/headless/harness.h"
#include "platform/store/prefs.h"
#include "platform/ui/widgets.h"
#include "quiz/category_selector.h"
#include "quiz/game_controller.h"

using namespace zw;
using Owlery::OWLCategorySelector;
using Owlery::OWLGameController;

namespace {

struct WheelSceneTest : ::testing::Test {
    Harness h;
    RecordingAds* ads = nullptr;
    OWLGameController* c = nullptr;
    OWLCategorySelector* s = nullptr;

    void SetUp() override {
        auto layer = std::make_unique<RecordingAds>();
        ads = layer.get();
        setAds(std::move(layer));
        AdmobController::ResetRun();
        setPrefs(nullptr);
        setAudioOutput(nullptr);
        ASSERT_TRUE(h.load("ZW_GameWheel"));
        EXPECT_EQ(h.log().count(LogLevel::Error), 0) << h.log().entries()[0].text;
        c = h.find("QuizLevel/GameController")->getComponent<OWLGameController>();
        s = h.find("WheelScreen")->getComponent<OWLCategorySelector>();
        h.frame();
    }
    void TearDown() override {
        AdmobController::ResetRun();
        setAds(nullptr);
        setPrefs(nullptr);
    }

    std::string text(const std::string& path) {
        GameObject* o = h.find(path);
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<no " + path + ">";
    }

    // Answers every question right until the controller's game ends.
    int asked = 0;
    void playCategory() {
        for (asked = 0; asked < 30; ++asked) {
            // A fresh question of this category: its count restarts with every start.
            ASSERT_TRUE(h.runUntil(
                [&] { return (c->askingQuestion && c->timerRunning && c->questionLimitCount == asked + 1) || c->isGameOver; }, 20));
            if (c->isGameOver) return;
            const auto& answers = *(*c->questions)[size_t(c->currentQuestion)].answers;
            int right = 0;
            while (!answers[size_t(right)].isCorrect) ++right;
            ASSERT_TRUE(h.tap(c->answerObjects[size_t(right)]->path()));
            ASSERT_FALSE(c->askingQuestion);
            h.frames(2);
            if (h.find("QuizLevel/Canvas/QuestionPanel/ButtonContinue")) h.tap("QuizLevel/Canvas/QuestionPanel/ButtonContinue");
        }
        FAIL() << "the category never ended";
    }
};

TEST_F(WheelSceneTest, ThreeCategoriesInARowEndOnTheWheelsFinalScreen) {
    // The wheel waits as the controller's start screen; nothing is asked yet.
    ASSERT_GE(s->categories.size(), 6u);
    EXPECT_FLOAT_EQ(s->sliceAngle, float(360 / int(s->categories.size())));
    h.seconds(3);
    EXPECT_FALSE(c->askingQuestion);
    EXPECT_NE(h.find("WheelScreen"), nullptr);
    EXPECT_EQ(c->questions, s->categories[0]->questions);
    EXPECT_EQ(ads->count("createBanner"), 1);

    GameObject* roundScreen = c->victoryCanvas;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_NEAR(h.find("CategoryWheel/WheelHolder/Wheel")->localRotation(), -round * s->sliceAngle, 1e-3);
        auto sent = s->categories[size_t(round)]->questions;
        ASSERT_TRUE(sent && !sent->empty());
        EXPECT_EQ(c->questions, sent);

        ASSERT_TRUE(h.tap("WheelScreen/ButtonStart"));
        EXPECT_EQ(h.find("WheelScreen"), nullptr);
        EXPECT_TRUE(s->categories[size_t(round)]->alreadyUsed);
        EXPECT_FALSE(s->categories[size_t(round)]->categoryObject->activeSelf());
        // The third start hands over the wheel's own screen before that category is played.
        EXPECT_EQ(c->victoryCanvas, round < 2 ? roundScreen : s->victoryCanvas);

        playCategory();
        EXPECT_EQ(asked, 5);  // each category counts its own questions
        ASSERT_TRUE(h.runUntil([&] { return h.find("RoundVictory") || h.find("FinalVictory"); }, 5));
        EXPECT_EQ(h.find("FinalVictory") != nullptr, round == 2);
        EXPECT_EQ(h.find("RoundVictory") != nullptr, round < 2);
        if (round < 2) {
            EXPECT_EQ(text("RoundVictory/TextTitle"), "恭喜過關");
            ASSERT_TRUE(h.tap("RoundVictory/ButtonNext"));
            EXPECT_EQ(h.find("RoundVictory"), nullptr);
            EXPECT_NE(h.find("WheelScreen"), nullptr);
        }
    }
    EXPECT_EQ(text("FinalVictory/TextTitle"), "恭喜過關");
    EXPECT_EQ(text("FinalVictory/ScoreTexts/TextScore").rfind("分數 ", 0), 0u);
    EXPECT_EQ(c->soundVictory, s->soundVictory);
    // Scores carry over from category to category and the best is kept under the scene's key.
    EXPECT_GT((*c->players)[0].scoreCount, 0);
    EXPECT_FLOAT_EQ(prefs().getFloat("ZW_GameWheelHighScore", 0), (*c->players)[0].score);
    // Five questions per category: no interstitial is shown.
    EXPECT_EQ(ads->count("showInterstitial"), 0);
}

TEST_F(WheelSceneTest, AnAnswerTappedAsTheNextCategoryStartsIsHarmless) {
    ASSERT_TRUE(h.tap("WheelScreen/ButtonStart"));
    playCategory();
    ASSERT_TRUE(h.runUntil([&] { return h.find("RoundVictory") != nullptr; }, 5));
    ASSERT_TRUE(h.tap("RoundVictory/ButtonNext"));
    ASSERT_TRUE(h.tap("WheelScreen/ButtonStart"));
    // The answers of the question asked as the last category ended are still up for a moment.
    for (GameObject* answer : c->answerObjects)
        if (h.find(answer->path())) {
            h.tap(answer->path());
            break;
        }
    if (h.find("QuizLevel/Canvas/QuestionPanel/ButtonContinue")) h.tap("QuizLevel/Canvas/QuestionPanel/ButtonContinue");
    h.seconds(3);
    EXPECT_FALSE(c->isGameOver);
    EXPECT_TRUE(h.runUntil([&] { return c->askingQuestion && c->timerRunning; }, 10));
}

TEST_F(WheelSceneTest, TheNextCategoryOpensBehindACurtainThatLiftsOnlyOnceItsOwnQuestionIsUp) {
    ASSERT_TRUE(h.tap("WheelScreen/ButtonStart"));
    playCategory();
    ASSERT_TRUE(h.runUntil([&] { return h.find("RoundVictory") != nullptr; }, 5));
    ASSERT_TRUE(h.tap("RoundVictory/ButtonNext"));
    auto next = s->categories[1]->questions;
    ASSERT_TRUE(h.tap("WheelScreen/ButtonStart"));
    // The question left over from the last category stays under the curtain until it is replaced.
    ASSERT_NE(h.find("Curtain"), nullptr);
    Image* curtain = h.find("Curtain")->getComponent<Image>();
    ASSERT_TRUE(h.runUntil([&] { return curtain->color.a < 1; }, 2));
    const std::string shown = text("QuizLevel/Canvas/QuestionPanel/Text");
    EXPECT_TRUE(std::any_of(next->begin(), next->end(), [&](const auto& q) { return q.question == shown; })) << shown;
    EXPECT_TRUE(h.runUntil([&] { return curtain->color.a == 0; }, 2));
}

}  // namespace
