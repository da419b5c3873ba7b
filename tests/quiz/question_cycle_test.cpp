// The question cycle played through taps: order and bonus groups, judging and scoring, turns,
// the question limit with its interstitial, follow-ups and the reveal.
#include <set>

#include "quiz_fixture.h"

using namespace quiztest;
using zw::LogLevel;

namespace {

class QuestionCycle : public QuizTest {
protected:
    // Answers every question right (or as `right` says, question by question) and records the
    // bonus of each question asked, until the game ends.
    std::vector<float> play(const std::function<bool(int)>& right = {}) {
        std::vector<float> asked;
        for (int n = 0; waitForQuestion() && n < 50; ++n) {
            asked.push_back(current().bonus);
            answer(right ? right(n) : true);
            if (c->askingQuestion) answer(true);  // the question stayed open
            if (h.find("Canvas/QuestionPanel/ButtonContinue")) h.tap("Canvas/QuestionPanel/ButtonContinue");
        }
        return asked;
    }
};

Json groupList() {
    // Bonus levels 10, 10, 10, 20, 20, 30, written out of order.
    return Json::array(
        {question("c", 20), question("a", 10), question("f", 30), question("b", 10), question("d", 20), question("e", 10)});
}

TEST_F(QuestionCycle, SortedGroupsSkipTheRestOfALevelOnceEnoughAnswersAreRight) {
    load({{"questions", groupList()}, {"questionsPerGroup", 2}, {"maximumMistakes", 1}});
    EXPECT_EQ(play(), (std::vector<float>{10, 10, 20, 20, 30}));
    h.seconds(0.5);
    EXPECT_TRUE(c->isGameOver);
    EXPECT_TRUE(h.find("Canvas/VictoryScreen"));
}

TEST_F(QuestionCycle, OnlyRightAnswersCountTowardsTheGroup) {
    load({{"questions", groupList()}, {"questionsPerGroup", 2}, {"maximumMistakes", 1}});
    EXPECT_EQ(play([](int n) { return n != 0; }), (std::vector<float>{10, 10, 10, 20, 20, 30}));
}

TEST_F(QuestionCycle, UnsortedListIsAskedStraightThroughAndFirstQuestionPicksTheStart) {
    load({{"questions", groupList()}, {"questionsPerGroup", 1}, {"sortQuestions", false}, {"firstQuestion", 3}});
    EXPECT_EQ(play(), (std::vector<float>{30, 10, 20, 10}));
    EXPECT_EQ(c->questionsPerGroup, 6);
}

TEST_F(QuestionCycle, AStartBeforeTheListNeitherStallsNorSkips) {
    // Settings that put the first ask before the list's start: it begins at the first question,
    // or, with nothing to ask, shows the error screen instead of waiting for ever or playing.
    struct Case {
        const char* name;
        Json fields;
        std::string first;  // empty: nothing is asked
    };
    const Case cases[] = {
        {"empty unsorted list", {{"questions", Json::array()}, {"sortQuestions", false}}, ""},
        {"first question 0", {{"questions", groupList()}, {"firstQuestion", 0}}, "a"},
        {"groups of 0", {{"questions", groupList()}, {"questionsPerGroup", 0}, {"randomizeAnswers", false}}, "a"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        load(k.fields);
        if (k.first.empty()) {
            h.seconds(1);
            EXPECT_FALSE(c->isGameOver);
            EXPECT_FALSE(h.find("Canvas/VictoryScreen"));
            EXPECT_EQ(text("Canvas/XmlErrorScreen/Text"), "Error: Question list is empty");
        } else {
            ASSERT_TRUE(waitForQuestion());
            EXPECT_EQ(current().question, k.first);
        }
    }
}

TEST_F(QuestionCycle, WrongAnswersHalveTheBonusAndTheLimitCostsALife) {
    Json list = Json::array({question("q1", 100), question("q2", 100), question("q3", 100)});
    load({{"questions", list}, {"sortQuestions", false}});
    ASSERT_TRUE(waitForQuestion());
    EXPECT_EQ(text("Canvas/Bonus/Text"), "100");
    answer(false);
    EXPECT_TRUE(c->askingQuestion);  // one player: the question stays open
    EXPECT_EQ(c->bonus, 50);
    EXPECT_EQ(text("Canvas/Bonus/Text"), "50");
    answer(true);
    auto& ann = (*c->players)[0];
    EXPECT_EQ(ann.scoreCount, 50);
    EXPECT_EQ(ann.lives, 3);
    ASSERT_TRUE(next());
    answer(false);
    answer(false);
    EXPECT_FALSE(c->askingQuestion);
    EXPECT_EQ(c->bonus, 0);
    EXPECT_EQ(text("Canvas/Bonus/Text"), "0");
    EXPECT_EQ(ann.scoreCount, 50);
    EXPECT_EQ(ann.lives, 2);
    h.seconds(1);
    EXPECT_EQ(ann.score, 50);
    EXPECT_EQ(text("Canvas/PlayersObject/P0/Score"), "50");
    EXPECT_EQ(played("sounds/wrong"), 3);
    EXPECT_EQ(played("sounds/correct"), 1);
}

TEST_F(QuestionCycle, InTurnPlayAWrongAnswerPassesTheTurn) {
    Json list = Json::array({question("q1", 10), question("q2", 10), question("q3", 10), question("q4", 10)});
    for (int limit : {2, 1}) {
        SCOPED_TRACE(limit);
        load({{"questions", list}, {"sortQuestions", false}, {"numberOfPlayers", 2}, {"maximumMistakes", limit}});
        ASSERT_TRUE(waitForQuestion());
        EXPECT_EQ(c->currentPlayer, 0);
        answer(false);
        EXPECT_FALSE(c->askingQuestion);
        EXPECT_EQ((*c->players)[0].lives, limit == 1 ? 2 : 3);
        ASSERT_TRUE(next());
        EXPECT_EQ(c->currentPlayer, 1);
        EXPECT_EQ(current().question, "q2");
        answer(true);
        EXPECT_EQ((*c->players)[1].scoreCount, 10);
        ASSERT_TRUE(next());
        EXPECT_EQ(c->currentPlayer, 0);
    }
}

TEST_F(QuestionCycle, TwoRightAnswersBothScoreAndAreRevealedOneAfterTheOther) {
    Json list = Json::array({question("q1", 10, 10, 4, {1, 3}), question("q2", 10, 10, 4, {1, 3})});
    load({{"questions", list}, {"sortQuestions", false}});
    ASSERT_TRUE(waitForQuestion());
    ASSERT_TRUE(h.tap("Canvas/Answer3"));
    EXPECT_EQ((*c->players)[0].scoreCount, 10);
    // The result selects the right answers (the last stays selected) and locks the wrong ones.
    auto* es = zw::EventSystem::current();
    EXPECT_EQ(es->currentSelectedGameObject(), h.find("Canvas/Answer3"));
    EXPECT_FALSE(h.find("Canvas/Answer0")->getComponent<zw::Button>()->interactable);
    h.tap("Canvas/QuestionPanel/ButtonContinue");
    EXPECT_EQ(es->currentSelectedGameObject(), h.find("Canvas/Answer1"));
    h.seconds(0.5);
    EXPECT_EQ(es->currentSelectedGameObject(), h.find("Canvas/Answer3"));
    ASSERT_TRUE(waitForQuestion());
    ASSERT_TRUE(h.tap("Canvas/Answer1"));
    EXPECT_EQ((*c->players)[0].scoreCount, 20);
}

TEST_F(QuestionCycle, AnAnswerTappedWhileTheNextQuestionComesInIsIgnored) {
    // The old question's buttons stay on screen during the question panel's animation; a tap
    // on one must not judge the new question, which the player has not seen yet.
    Json list = Json::array({question("q1", 10, 10, 4, {0}), question("q2", 10, 10, 4, {1})});
    load({{"questions", list}, {"sortQuestions", false}});
    ASSERT_TRUE(waitForQuestion());
    answer(true);
    ASSERT_TRUE(h.tap("Canvas/QuestionPanel/ButtonContinue"));
    ASSERT_TRUE(h.runUntil([&] { return c->askingQuestion && !c->timerRunning; }, 3));
    ASSERT_TRUE(h.tap("Canvas/Answer0"));
    ASSERT_TRUE(waitForQuestion(1));
    EXPECT_EQ(current().question, "q2");
    EXPECT_EQ(c->mistakeCount, 0);
    EXPECT_EQ(c->bonus, 10);
    EXPECT_TRUE(h.find("Canvas/Answer0")->getComponent<zw::Button>()->interactable);
    answer(true);
    EXPECT_EQ((*c->players)[0].scoreCount, 20);
}

TEST_F(QuestionCycle, AFollowupMovesOnByItselfAndWithoutOneTheGameWaits) {
    Json list = Json::array({question("q1", 10, 10, 2, {0}, "did you know"), question("q2", 10), question("q3", 10)});
    load({{"questions", list}, {"sortQuestions", false}});
    ASSERT_TRUE(waitForQuestion());
    EXPECT_EQ(text("Canvas/QuestionPanel/Followup"), "did you know");
    EXPECT_FALSE(h.find("Canvas/Answer2"));  // two answers: the other buttons are hidden
    answer(true);
    EXPECT_FALSE(h.find("Canvas/QuestionPanel/ButtonContinue"));
    ASSERT_TRUE(waitForQuestion(2));
    EXPECT_EQ(current().question, "q2");
    EXPECT_EQ(text("Canvas/QuestionPanel/Followup"), "");
    answer(true);
    EXPECT_TRUE(h.find("Canvas/QuestionPanel/ButtonContinue"));
    h.seconds(3);
    EXPECT_EQ(current().question, "q2");
    ASSERT_TRUE(next());
    EXPECT_EQ(current().question, "q3");
}

TEST_F(QuestionCycle, ShuffledAnswersAreJudgedByTheAnswerShownOnTheButton) {
    Json list = Json::array();
    for (int i = 0; i < 6; ++i) list.push_back(question("q" + std::to_string(i), 10, 10, 4, {0}));
    load({{"questions", list}, {"randomizeAnswers", true}, {"randomizeQuestions", true}, {"sortQuestions", false}});
    std::set<int> positions;
    for (int n = 0; n < 6; ++n) {
        ASSERT_TRUE(waitForQuestion());
        int right = answerIndex(true);
        positions.insert(right);
        EXPECT_EQ(text("Canvas/Answer" + std::to_string(right) + "/Text"), "A0");
        answer(true);
        EXPECT_EQ((*c->players)[0].scoreCount, 10.0f * float(n + 1));
        h.tap("Canvas/QuestionPanel/ButtonContinue");
    }
    EXPECT_GT(positions.size(), 1u);
}

// The question limit: N questions are asked; the ask after them ends the game, with the
// interstitial shown or reloaded only for a limit above 5.
TEST_F(QuestionCycle, QuestionLimitEndsTheGameAndAboveFiveCallsTheInterstitial) {
    struct Case {
        int limit;
        int listLength;
        bool loaded;
        int shows, loads;  // after the initial load
    };
    const Case cases[] = {{5, 8, true, 0, 0}, {6, 8, true, 1, 0}, {6, 8, false, 0, 1}, {6, 6, true, 1, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << k.limit << " list " << k.listLength << " loaded " << k.loaded);
        Json list = Json::array();
        for (int i = 0; i < k.listLength; ++i) list.push_back(question("q" + std::to_string(i), 10));
        load({{"questions", list}, {"sortQuestions", false}, {"questionLimit", k.limit}});
        if (k.loaded) {
            ASSERT_TRUE(ads->completeInterstitialLoad(c->interstitial));
        }
        ads->clearCalls();
        std::vector<float> asked = play();
        EXPECT_EQ(int(asked.size()), k.limit);
        h.seconds(0.5);
        EXPECT_TRUE(c->isGameOver);
        EXPECT_EQ(ads->count("showInterstitial"), k.shows);
        EXPECT_EQ(ads->count("loadInterstitial"), k.loads);
        EXPECT_EQ(played("sounds/victory"), 1);  // one victory, also when the list and the limit end together
        EXPECT_EQ(text("Canvas/VictoryScreen/ScoreTexts/TextProgress"),
                  std::to_string(k.limit) + "/" + std::to_string(k.limit));
        zw::setAudioOutput(nullptr);
        ads->closeInterstitial();  // as the player would, or the next case's taps land on the ad
    }
}

// A game without a limit (a list fetched from the web, whose length is not known when the game
// starts) shows its progress at victory against the whole list, not against a limit of 0.
TEST_F(QuestionCycle, WithoutALimitTheVictoryCountsAgainstTheWholeList) {
    Json list = Json::array();
    for (int i = 0; i < 3; ++i) list.push_back(question("q" + std::to_string(i), 10));
    load({{"questions", list}, {"sortQuestions", false}, {"questionLimit", 0}});
    EXPECT_EQ(play([](int n) { return n != 1; }).size(), 3u);  // the second answered wrong first
    h.seconds(0.5);
    ASSERT_TRUE(c->isGameOver);
    EXPECT_EQ(text("Canvas/VictoryScreen/ScoreTexts/TextProgress"), "3/3");
}

TEST_F(QuestionCycle, TheQuestionShownPastTheLimitTakesNoAnswerOnceTheGameHasEnded) {
    Json list = Json::array();
    for (int i = 0; i < 4; ++i) list.push_back(question("q" + std::to_string(i), 10));
    load({{"questions", list}, {"sortQuestions", false}, {"questionLimit", 2}});
    EXPECT_EQ(play().size(), 2u);
    ASSERT_TRUE(c->isGameOver);
    const float earned = (*c->players)[0].scoreCount;
    // The third question is still on screen; choosing its answer with the keyboard changes nothing.
    for (int i = 0; i < 4; ++i) zw::sendMessage(*c->gameObject(), "ChooseAnswer", i);
    h.seconds(1);
    EXPECT_EQ((*c->players)[0].scoreCount, earned);
    EXPECT_EQ(played("sounds/correct"), 2);
}

TEST_F(QuestionCycle, ProgressTabsAreBuiltPerQuestionAndColouredByTheAnswer) {
    Json list = Json::array({question("q1", 10), question("q2", 10), question("q3", 10), question("q4", 10)});
    load({{"questions", list}, {"sortQuestions", false}, {"questionLimit", 9}, {"maximumMistakes", 1}});
    EXPECT_EQ(c->questionLimit, 4);  // clamped to the list
    zw::GameObject* row = h.find("Canvas/ProgressObject");
    ASSERT_EQ(row->childCount(), 5);
    EXPECT_FALSE(row->child(0)->activeSelf());  // the template
    EXPECT_EQ(text("Canvas/ProgressObject/Tab3/Text"), "3");
    EXPECT_EQ(c->progressTabSize, 40);
    ASSERT_TRUE(waitForQuestion());
    answer(true);
    EXPECT_EQ(row->child(1)->getComponent<zw::Image>()->color, (zw::Color{0, 0.48f, 0, 1}));
    ASSERT_TRUE(next());
    answer(false);
    EXPECT_EQ(row->child(2)->getComponent<zw::Image>()->color, (zw::Color{0.8f, 0, 0, 1}));
    EXPECT_EQ(c->correctAnswers, 1);
    h.seconds(1);
    EXPECT_NEAR(row->anchoredPosition().x, 40 * (0.5f - 2), 0.5f);
}

TEST_F(QuestionCycle, QuestionsWithoutAnswersOrTimeAreAskedWithoutTrouble) {
    Json noAnswers = {{"question", "empty"}, {"bonus", 10}, {"time", 2}};
    Json list = Json::array({noAnswers, question("zero", 20, 0), question("last", 30)});
    load({{"questions", list}});
    ASSERT_TRUE(waitForQuestion());
    EXPECT_EQ(current().question, "empty");
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(h.find("Canvas/Answer" + std::to_string(i)));
    h.tap("Canvas/Answer0");
    h.seconds(2.2);
    EXPECT_FALSE(c->timerRunning);
    EXPECT_EQ((*c->players)[0].lives, 2);
    ASSERT_TRUE(next());
    EXPECT_EQ(current().question, "zero");
    h.frames(2);
    EXPECT_FALSE(c->timerRunning);  // no time: it runs out at once
    EXPECT_EQ((*c->players)[0].lives, 1);
    ASSERT_TRUE(next());
    EXPECT_EQ(current().question, "last");
}

}  // namespace
