// Right and wrong told by a sign on the answers, and the answer review of a played game, on the
// level scene itself.
#include <set>

#include "platform/ui/widgets.h"
#include "quiz/answer_review.h"
#include "quiz_fixture.h"

using namespace quiztest;

namespace {

class MarksAndReview : public QuizTest {
protected:
    void startLevel(const std::string& scene = "ZW_Game1") {
        ASSERT_TRUE(h.load(scene));
        h.frame();
        c = controller();
        ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
        ASSERT_TRUE(waitForQuestion());
    }
    // "R" where the button shows its right mark, "W" its wrong mark, "-" neither.
    std::string marks() {
        std::string out;
        for (int i = 0; i < answerCountShown(); ++i) {
            const std::string b = "Canvas/Answer" + std::to_string(i);
            const bool right = h.find(b + "/MarkRight"), wrong = h.find(b + "/MarkWrong");
            out += right && wrong ? "?" : right ? "R" : wrong ? "W" : "-";
        }
        return out;
    }
    int answerCountShown() { return std::min(int(current().answers->size()), int(c->answerObjects.size())); }
    std::string expected(bool rightMarked, int wrongPicked) {
        std::string out;
        for (int i = 0; i < answerCountShown(); ++i)
            out += (*current().answers)[size_t(i)].isCorrect ? (rightMarked ? "R" : "-") : i == wrongPicked ? "W" : "-";
        return out;
    }
};

TEST_F(MarksAndReview, AWrongPickAndTheRightAnswersCarryTheirSignsUntilTheNextQuestion) {
    startLevel();
    EXPECT_EQ(marks(), expected(false, -1));
    const int wrong = answerIndex(false);
    answer(false);
    EXPECT_EQ(marks(), expected(false, wrong));  // one player: the question stays open
    answer(true);
    EXPECT_EQ(marks(), expected(true, wrong));
    h.seconds(0.9);  // through the reveal, while the right answers are selected in turn
    EXPECT_EQ(marks(), expected(true, wrong));
    const int before = c->currentQuestion;
    ASSERT_TRUE(next());
    ASSERT_NE(c->currentQuestion, before);
    EXPECT_EQ(marks(), expected(false, -1));

    // Time running out marks the right answers as well.
    ASSERT_TRUE(h.runUntil([&] { return !c->timerRunning; }, 30));
    EXPECT_EQ(marks(), expected(true, -1));
}

TEST_F(MarksAndReview, TheReviewListsEveryQuestionOfTheGameWithWhatWasPicked) {
    startLevel();
    struct Asked {
        std::string question, right, followup, picked;
    };
    std::vector<Asked> asked;
    auto record = [&] {
        std::string right;
        for (auto& a : *current().answers)
            if (a.isCorrect) right += (right.empty() ? "" : "、") + a.answer;
        asked.push_back({current().question, right, current().followup});
    };
    // First question: a wrong pick, then the right one; second: time runs out; then all right.
    record();
    answer(false);
    answer(true);
    ASSERT_TRUE(next());
    record();
    ASSERT_TRUE(h.runUntil([&] { return !c->timerRunning; }, 30));
    while (next()) {
        record();
        asked.back().picked = (*current().answers)[size_t(answerIndex(true))].answer;
        answer(true);
    }
    ASSERT_TRUE(h.runUntil([&] { return h.find("Canvas/VictoryScreen") != nullptr; }, 5));
    ASSERT_TRUE(h.tap("Canvas/VictoryScreen/ButtonReview"));
    ASSERT_TRUE(h.find("QuizOverlays/ReviewScreen"));

    auto* review = h.find("QuizOverlays")->getComponent<Owlery::OWLAnswerReview>();
    ASSERT_EQ(review->rowCount(), int(asked.size()));
    EXPECT_EQ(asked.size(), 10u);  // the question shown under the victory screen is not one of them
    for (size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string row = "ReviewScreen/List/Content/Row" + std::to_string(i + 1);
        EXPECT_EQ(text(row + "/Number/Text"), std::to_string(i + 1));
        EXPECT_EQ(text(row + "/Question"), asked[i].question);
        EXPECT_EQ(text(row + "/Right"), "正確答案：" + asked[i].right);
        EXPECT_EQ(text(row + "/Followup"), asked[i].followup);
        EXPECT_EQ(h.find(row + "/MarkRight") != nullptr, i != 1);
        EXPECT_EQ(h.find(row + "/MarkWrong") != nullptr, i == 1);
    }
    const std::string first = text("ReviewScreen/List/Content/Row1/Picked");
    EXPECT_NE(first.find("（錯）"), std::string::npos) << first;
    EXPECT_NE(first.find("（對）"), std::string::npos) << first;
    EXPECT_EQ(text("ReviewScreen/List/Content/Row2/Picked"), "你的答案：超時");
    // A single pick is told by the row's mark alone.
    for (size_t i = 2; i < asked.size(); ++i)
        EXPECT_EQ(text("ReviewScreen/List/Content/Row" + std::to_string(i + 1) + "/Picked"), "你的答案：" + asked[i].picked)
            << i;
    EXPECT_EQ(text("ReviewScreen/Summary"), "答對 9 / 10 題");

    // The list scrolls to its last row; closing it shows the victory screen again.
    zw::GameObject* last = h.find("ReviewScreen/List/Content/Row10");
    ASSERT_TRUE(last);
    h.moveMouse({360, 640});
    for (int i = 0; i < 20; ++i) {
        zw::InputDevice::addWheel(-3);
        h.frame();
    }
    zw::layoutScene(h.engine());
    EXPECT_TRUE(h.find("ReviewScreen/List")->worldRect().contains(last->worldRect().center()));
    ASSERT_TRUE(h.tap("ReviewScreen/ButtonClose"));
    EXPECT_FALSE(h.find("QuizOverlays/ReviewScreen"));
    EXPECT_TRUE(h.find("Canvas/VictoryScreen"));

    // Opened again, it starts at the top.
    ASSERT_TRUE(h.tap("Canvas/VictoryScreen/ButtonReview"));
    zw::layoutScene(h.engine());
    const zw::Rect view = h.find("ReviewScreen/List")->worldRect();
    EXPECT_TRUE(view.contains(h.find("ReviewScreen/List/Content/Row1")->worldRect().center()));
    EXPECT_FALSE(view.contains(h.find("ReviewScreen/List/Content/Row10")->worldRect().center()));
}

TEST_F(MarksAndReview, TheGameOverScreenOpensTheReviewToo) {
    ASSERT_TRUE(h.load("ZW_Game1"));
    c = controller();
    c->lives = 1;
    h.frame();
    ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
    ASSERT_TRUE(waitForQuestion());
    const std::string question = current().question;
    ASSERT_TRUE(h.runUntil([&] { return h.find("Canvas/GameOverScreen") != nullptr; }, 30));
    ASSERT_TRUE(h.tap("Canvas/GameOverScreen/ButtonReview"));
    EXPECT_EQ(h.find("QuizOverlays")->getComponent<Owlery::OWLAnswerReview>()->rowCount(), 1);
    EXPECT_EQ(text("ReviewScreen/List/Content/Row1/Question"), question);
    EXPECT_EQ(text("ReviewScreen/List/Content/Row1/Picked"), "你的答案：超時");
    // Going out of sight leaves the review as it is: a finished game has nothing to pause.
    h.setHidden(true);
    h.frame();
    h.setHidden(false);
    h.frame();
    EXPECT_TRUE(h.find("QuizOverlays/ReviewScreen"));
    EXPECT_FALSE(h.find("QuizOverlays/PauseScreen"));
    // The back key closes the review before it would open the pause.
    h.key(zw::Key::Escape);
    EXPECT_FALSE(h.find("QuizOverlays/ReviewScreen"));
    EXPECT_FALSE(h.find("QuizOverlays/PauseScreen"));
}

TEST_F(MarksAndReview, InAGameOfTwoEachRowNamesThePlayerWhoseQuestionItWas) {
    ASSERT_TRUE(h.load("ZW_Game1"));
    h.frame();
    c = controller();
    h.find("Canvas/StartScreen/NumberOfPlayers")->getComponent<zw::Slider>()->SetValue(2);
    ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
    std::vector<std::string> turns;  // whose name the marker stood by, question by question
    while (waitForQuestion()) {
        turns.push_back(text("Canvas/PlayersObject/P" + std::to_string(c->currentPlayer) + "/Name"));
        ASSERT_TRUE(h.runUntil([&] { return !c->timerRunning; }, 30));
        if (!c->isGameOver) h.tap("Canvas/QuestionPanel/ButtonContinue");
    }
    ASSERT_TRUE(h.runUntil([&] { return h.find("Canvas/GameOverScreen") != nullptr; }, 5));
    ASSERT_TRUE(h.tap("Canvas/GameOverScreen/ButtonReview"));
    ASSERT_EQ(h.find("QuizOverlays")->getComponent<Owlery::OWLAnswerReview>()->rowCount(), int(turns.size()));
    std::set<std::string> named;
    for (size_t i = 0; i < turns.size(); ++i) {
        EXPECT_EQ(text("ReviewScreen/List/Content/Row" + std::to_string(i + 1) + "/Picked"), turns[i] + " 的答案：超時")
            << i;
        named.insert(turns[i]);
    }
    EXPECT_EQ(named, (std::set<std::string>{"玩家1", "玩家2"}));
}

}  // namespace
