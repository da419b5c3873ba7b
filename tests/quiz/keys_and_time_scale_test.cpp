// What the quiz must not do: take a used-up answer again from the keyboard, or go on with a timed
// wait while the global time scale holds the game.
#include "quiz_fixture.h"

#include "platform/ui/widgets.h"

using namespace quiztest;

namespace {

TEST_F(QuizTest, SubmitOnAWrongAnswerAlreadyChosenCostsNoSecondMistake) {
    for (zw::Key submit : {zw::Key::Return, zw::Key::Space, zw::Key::PadA}) {
        SCOPED_TRACE(int(submit));
        load({{"questions", Json::array({question("q", 100, 30)})}, {"maximumMistakes", 3}});
        ASSERT_TRUE(waitForQuestion());
        zw::EventSystem::current()->SetSelectedGameObject(h.find("Canvas/Answer1"));  // a wrong one, by the keys
        h.key(submit);
        ASSERT_EQ(c->mistakeCount, 1);
        EXPECT_FALSE(h.find("Canvas/Answer1")->getComponent<zw::Button>()->interactable);
        h.key(submit);
        h.key(submit);
        EXPECT_EQ(c->mistakeCount, 1);
        EXPECT_EQ(c->bonus, 50);  // halved once
        EXPECT_EQ((*c->players)[0].lives, 3);
    }
}

TEST_F(QuizTest, TimedWaitsStandStillWhileTheTimeScaleIsZero) {
    struct Case {
        const char* what;
        Json fields;
        std::function<void()> reachTheWait;
        std::function<bool()> waitIsOver;
    };
    const Json two = Json::array({question("q0", 10), question("q1", 10)});
    auto continueAfter = [this](double seconds) {
        return [this, seconds] {
            ASSERT_TRUE(waitForQuestion());
            answer(true);
            ASSERT_TRUE(h.tap("Canvas/QuestionPanel/ButtonContinue"));
            h.seconds(seconds);
        };
    };
    auto nextQuestionAsked = [this] { return c->currentQuestion == 1 && c->askingQuestion; };
    const Case cases[] = {
        // After the continue button: half a second on each right answer, then half a second more.
        // The reveal's loop counter stays on the right answer (the first) while it waits.
        {"the reveal of the right answer",
         {{"questions", two}, {"sortQuestions", false}},
         continueAfter(0.25),
         [this] { return c->index > 0; }},
        {"the pause before the next question",
         {{"questions", two}, {"sortQuestions", false}},
         continueAfter(0.75),
         nextQuestionAsked},
        {"the game over screen",
         {{"questions", Json::array({question("q0", 10, 1), question("q1", 10, 1)})}, {"lives", 1}},
         [this] {
             ASSERT_TRUE(waitForQuestion());
             h.runUntil([&] { return c->isGameOver; });
             ASSERT_TRUE(c->isGameOver);
         },
         [this] { return h.find("Canvas/GameOverScreen") != nullptr; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        load(k.fields);
        k.reachTheWait();
        ASSERT_FALSE(k.waitIsOver());
        zw::Time::setTimeScale(0);
        h.seconds(5);
        EXPECT_FALSE(k.waitIsOver());
        zw::Time::setTimeScale(1);
        EXPECT_TRUE(h.runUntil(k.waitIsOver, 3));
    }
}

}  // namespace
