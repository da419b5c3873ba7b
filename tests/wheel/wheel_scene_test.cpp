// The category-challenge scene played as a player would: spin, start, answer every question of a
// category, go back to the wheel, and after the third category end on the wheel's own screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
        setPrefs(nullptr);
        setAudioOutput(nullptr);
        ASSERT_TRUE(h.load("ZW_GameWheel"));
        EXPECT_EQ(h.log().count(LogLevel::Error), 0) << h.log().entries()[0].text;
        c = h.find("QuizLevel/GameController")->getComponent<OWLGameController>();
        s = h.find("WheelScreen")->getComponent<OWLCategorySelector>();
        h.frame();
    }
    void TearDown() override {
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
                [&] {
                    return (c->askingQuestion && c->timerRunning && c->questionLimitCount == asked + 1) || c->isGameOver;
                },
                20));
            if (c->isGameOver) return;
            const auto& answers = *(*c->questions)[size_t(c->currentQuestion)].answers;
            int right = 0;
            while (!answers[size_t(right)].isCorrect) ++right;
            ASSERT_TRUE(h.tap(c->answerObjects[size_t(right)]->path()));
            ASSERT_FALSE(c->askingQuestion);
            h.frames(2);
            if (h.find("QuizLevel/Canvas/QuestionPanel/ButtonContinue"))
                h.tap("QuizLevel/Canvas/QuestionPanel/ButtonContinue");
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

// Degrees in -180 .. 180.
float wrapped(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    return d < 0 ? d + 180.0f : d - 180.0f;
}

// The category whose drawn slice lies under the pointer, and how far the pointer is from that
// slice's middle, in degrees.
struct Landing {
    Owlery::Types::Category* category = nullptr;
    float offMiddle = 360;
};

Landing landing(Harness& h, OWLCategorySelector& s) {
    GameObject* wheel = h.find("CategoryWheel");
    const Vec3 centre = wheel->position(), tip = h.find("CategoryWheel/Pointer")->position();
    const float pointer = std::atan2(tip.y - centre.y, tip.x - centre.x) * 180.0f / 3.14159265f;
    Landing out;
    for (auto* category : s.categories) {
        if (!category->categoryObject || !category->categoryObject->activeSelf()) continue;
        GameObject* slice = category->categoryObject->find("Slice");
        auto* image = slice->getComponent<Image>();
        // A radial fill from the top of the slice's own frame, this share of a turn, this way round.
        const float sweep = 360.0f * image->fillAmount * (image->fillClockwise ? -1.0f : 1.0f);
        const float start = 90.0f + slice->rotation();
        const float fromStart = wrapped(pointer - start);
        const bool inside = sweep > 0 ? fromStart >= 0 && fromStart <= sweep : fromStart <= 0 && fromStart >= sweep;
        if (inside) out = {category, std::fabs(wrapped(pointer - (start + sweep / 2)))};
    }
    return out;
}

TEST_F(WheelSceneTest, ThePointerComesToRestOnTheMiddleOfTheCategoryPlayedWhichIsNamed) {
    auto* spin = h.find("CategoryWheel")->getComponent<Animation>();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The name waits for the wheel to come to rest.
        EXPECT_TRUE(spin->isPlaying());
        EXPECT_EQ(h.find("WheelScreen/Picked"), nullptr);
        ASSERT_TRUE(h.runUntil([&] { return !spin->isPlaying(); }, 5));
        h.frame();
        Landing l = landing(h, *s);
        ASSERT_NE(l.category, nullptr);
        EXPECT_EQ(l.category, s->categories[size_t(round)]);
        EXPECT_TRUE(c->questions == l.category->questions);  // the category played
        EXPECT_LT(l.offMiddle, 1.0f);
        EXPECT_EQ(text("WheelScreen/Picked"), "抽中：" + l.category->categoryName);
        // The round is titled with it.
        ASSERT_TRUE(h.tap("WheelScreen/ButtonStart"));
        EXPECT_EQ(text("QuizLevel/Canvas/LevelTitle"), l.category->categoryName);
        playCategory();
        ASSERT_TRUE(h.runUntil([&] { return h.find("RoundVictory") || h.find("FinalVictory"); }, 5));
        if (round < 2) {
            ASSERT_TRUE(h.tap("RoundVictory/ButtonNext"));
        }
    }
}

TEST_F(WheelSceneTest, TheRoundCounterIsDrawnUnderEveryEndScreen) {
    // Roots are drawn in order: each screen that ends a round comes after the counter.
    auto place = [&](GameObject* o) {
        const auto& roots = h.engine().roots();
        while (o && o->parent()) o = o->parent();
        return int(std::find(roots.begin(), roots.end(), o) - roots.begin());
    };
    const int counter = place(h.find("ProgressObject/Text"));
    for (GameObject* screen : {c->victoryCanvas, c->gameOverCanvas, s->victoryCanvas}) {
        ASSERT_NE(screen, nullptr);
        EXPECT_GT(place(screen), counter) << screen->path();
    }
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
