// The player's settings on the level scene: the hand-off screen between players' turns, more
// time per question and reduced motion. Off, the quiz plays as it always has.
#include "components/player_settings.h"
#include "platform/core/numbers.h"
#include "quiz_fixture.h"

using namespace quiztest;

namespace {

class PlayerSettingsOnALevel : public QuizTest {
protected:
    void startLevel(int players) {
        ASSERT_TRUE(h.load("ZW_Game1"));
        h.frame();
        c = controller();
        c->SetNumberOfPlayers(float(players));
        ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
        ASSERT_TRUE(waitForQuestion());
    }
};

TEST_F(PlayerSettingsOnALevel, TheHandOffScreenHoldsTheNextTurnAndItsTimerUntilATap) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "hand-off on" : "hand-off off");
        zw::setPrefs(nullptr);
        Settings::setOn(Settings::kTurnHandOff, on);
        startLevel(2);
        answer(false);  // in turn play a wrong answer ends the question and passes the turn
        if (!on) {
            EXPECT_TRUE(next());
            EXPECT_EQ(c->currentPlayer, 1);
            EXPECT_FALSE(h.find("Canvas/HandOffScreen"));
            continue;
        }
        if (h.find("Canvas/QuestionPanel/ButtonContinue")) h.tap("Canvas/QuestionPanel/ButtonContinue");
        ASSERT_TRUE(h.runUntil([&] { return h.find("Canvas/HandOffScreen") != nullptr; }, 5));
        EXPECT_EQ(text("Canvas/HandOffScreen/Text"), "輪到 玩家2");
        EXPECT_EQ(c->currentPlayer, 1);
        const float left = c->timeLeft;
        const std::string shownQuestion = text("Canvas/QuestionPanel/Text");
        h.seconds(5);  // the question and its timer wait behind it
        EXPECT_FALSE(c->timerRunning);
        EXPECT_EQ(c->timeLeft, left);
        EXPECT_EQ(text("Canvas/QuestionPanel/Text"), shownQuestion);
        ASSERT_TRUE(h.tap("Canvas/HandOffScreen/ButtonGo"));
        EXPECT_FALSE(h.find("Canvas/HandOffScreen"));
        ASSERT_TRUE(waitForQuestion(2));
        EXPECT_NE(text("Canvas/QuestionPanel/Text"), shownQuestion);
        h.seconds(1);
        EXPECT_LT(c->timeLeft, current().time);
    }
}

TEST_F(PlayerSettingsOnALevel, OnePlayerNeverSeesTheHandOff) {
    Settings::setOn(Settings::kTurnHandOff, true);
    startLevel(1);
    answer(true);
    EXPECT_TRUE(next());
    EXPECT_FALSE(h.find("Canvas/HandOffScreen"));
}

TEST_F(PlayerSettingsOnALevel, MoreTimeGivesEveryQuestionHalfAsMuchAgainAndTheBarStillStartsFull) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "more time on" : "more time off");
        zw::setPrefs(nullptr);
        Settings::setOn(Settings::kMoreTime, on);
        startLevel(1);
        const float time = current().time * (on ? 1.5f : 1.0f);
        // The question came up within the last frame: its full time, less at most that frame.
        EXPECT_NEAR(c->timeLeft, time, 1.5f * h.frameTime());
        h.frame();
        EXPECT_NEAR(c->timerBar->fillAmount, 1, 0.01f);
        EXPECT_EQ(text("Canvas/TimerIcon/Text"), zw::formatInt(zw::roundToInt(c->timeLeft)));
        // And time is up only when all of it has run out.
        const float left = c->timeLeft;
        int frames = 0;
        while (c->timerRunning && frames < 3000) {
            h.frame();
            ++frames;
        }
        EXPECT_NEAR(frames * h.frameTime(), left, 2 * h.frameTime());
    }
}

}  // namespace

namespace {

TEST_F(PlayerSettingsOnALevel, ReducedMotionStopsEveryMovementAndKeepsTheTimingOfPlay) {
    struct Seen {
        float turn = 0;        // largest rotation of the answer picked wrong
        float swell = 0;       // largest change of scale of the question card and the picked answer
        float slide = 0;       // largest distance of the progress row from where it is going
        int framesToNext = 0;  // from the right answer to the next open question
    };
    Seen seen[2];
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "reduced motion" : "full motion");
        zw::setPrefs(nullptr);
        Settings::setOn(Settings::kReducedMotion, on);
        zw::Random::seed(7);  // the same questions in the same order both times
        startLevel(1);
        Seen& s = seen[on];
        zw::GameObject* card = h.find("Canvas/QuestionPanel");
        zw::GameObject* row = h.find("Canvas/ProgressStrip/Window/ProgressObject");
        const int wrong = answerIndex(false);
        zw::GameObject* picked = c->answerObjects[size_t(wrong)];
        // The row glides towards where the last frame's count puts it: compared after each frame
        // with the target it had going into that frame.
        auto target = [&] { return c->progressTabSize * (0.5f - float(c->questionLimitCount)); };
        auto step = [&](bool scales) {
            const float goal = target();
            h.frame();
            s.turn = std::max(s.turn, std::fabs(picked->localRotation()));
            if (scales)
                for (zw::GameObject* o : {card, picked}) s.swell = std::max(s.swell, std::fabs(o->localScale().x - 1));
            s.slide = std::max(s.slide, std::fabs(row->anchoredPosition().x - goal));
        };
        answer(false);
        for (int i = 0; i < 30; ++i) step(true);
        answer(true);
        // The reveal's hide animation ends small on purpose: only turns and slides count here.
        while (!(c->askingQuestion && c->timerRunning) && s.framesToNext < 600) {
            if (h.find("Canvas/QuestionPanel/ButtonContinue")) {
                h.tap("Canvas/QuestionPanel/ButtonContinue");
                s.framesToNext += 2;
            }
            step(false);
            ++s.framesToNext;
        }
        for (int i = 0; i < 30; ++i) step(true);
    }
    EXPECT_GT(seen[0].turn, 1);
    EXPECT_GT(seen[0].swell, 0.01f);
    EXPECT_GT(seen[0].slide, 1);
    EXPECT_EQ(seen[1].turn, 0);
    EXPECT_LT(seen[1].swell, 1e-4f);
    EXPECT_LT(seen[1].slide, 0.01f);
    EXPECT_EQ(seen[1].framesToNext, seen[0].framesToNext);
}

}  // namespace
