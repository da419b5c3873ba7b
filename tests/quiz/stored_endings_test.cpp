// An ending shows its screen, and the high score on it, once the store has kept that score: a
// store that commits later (the browser's) holds the screen back until it answers, or for the
// wait's limit at most, and the label says whether the score was kept.
#include "platform/store/store_wait.h"
#include "quiz_fixture.h"
#include "support/held_store.h"

using namespace quiztest;

namespace {

class StoredEndings : public QuizTest {
protected:
    Json list(int n) {
        Json l = Json::array();
        for (int i = 0; i < n; ++i) l.push_back(question("q" + std::to_string(i), 10, 5));
        return l;
    }
    bool victoryShown() { return h.find("Canvas/VictoryScreen") != nullptr; }
};

TEST_F(StoredEndings, TheVictoryScreenWaitsForTheStoreToKeepTheHighScore) {
    enum class Answer { Commit, Fail, None };
    struct Case {
        Answer answer;
        std::string line;
    };
    const Case cases[] = {{Answer::Commit, "最高得分 20"},
                          {Answer::Fail, "最高得分 20（無法儲存）"},
                          {Answer::None, "最高得分 20（無法儲存）"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line + (k.answer == Answer::None ? " (no answer)" : ""));
        testsupport::HeldStore held;
        load({{"questions", list(2)}, {"sortQuestions", false}});
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(waitForQuestion());
            answer(true);
            h.tap("Canvas/QuestionPanel/ButtonContinue");
        }
        h.runUntil([&] { return !held.writes().empty(); }, 5);
        ASSERT_EQ(held.writes().size(), 1u);
        EXPECT_EQ(held.writes()[0].key, "TestSceneHighScore");
        h.seconds(1);
        EXPECT_FALSE(victoryShown());  // the game is over, its screen waits
        EXPECT_TRUE(c->isGameOver);
        const int sounds = played("sounds/victory");
        if (k.answer == Answer::Commit) held.commit();
        if (k.answer == Answer::Fail) held.fail(zw::StoreFault::Failed, "UnknownError");
        if (k.answer == Answer::None) h.seconds(zw::kStoreWaitSeconds - 1 - 0.1);
        else h.frame();
        if (k.answer == Answer::None) {
            EXPECT_FALSE(victoryShown());
            h.seconds(0.2);
        }
        ASSERT_TRUE(victoryShown());
        EXPECT_EQ(text("Canvas/VictoryScreen/ScoreTexts/TextHighScore"), k.line);
        EXPECT_EQ(text("Canvas/VictoryScreen/ScoreTexts/TextScore"), "分數 20");
        EXPECT_EQ(played("sounds/victory"), sounds + 1);
        zw::setPrefs(nullptr);
    }
}

TEST_F(StoredEndings, TheGameOverScreenWaitsForTheStoreToo) {
    testsupport::HeldStore held;
    load({{"questions", list(3)}, {"lives", 1}, {"sortQuestions", false}});
    ASSERT_TRUE(waitForQuestion());
    answer(true);
    ASSERT_TRUE(next());
    h.runUntil([&] { return c->isGameOver; }, 10);
    h.seconds(1.5);
    EXPECT_FALSE(h.find("Canvas/GameOverScreen"));
    ASSERT_EQ(held.writes().size(), 1u);
    held.commit();
    h.frame();
    ASSERT_TRUE(h.find("Canvas/GameOverScreen"));
    EXPECT_EQ(text("Canvas/GameOverScreen/ScoreTexts/TextHighScore"), "最高得分 10");
}

}  // namespace
