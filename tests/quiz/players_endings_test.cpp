// Player slots, lives, game over and victory with the result sentence and the high score.
#include "platform/core/numbers.h"
#include "platform/store/file_prefs.h"
#include "quiz_fixture.h"
#include "support/read_only_store.h"

using namespace quiztest;
using zw::LogLevel;

namespace {

// Counts the writes that reach the store's backing, so that "not stored again" is visible.
class CountingPrefs final : public zw::Prefs {
public:
    // The high score test zeroes this after seeding the store, so that it counts just what the
    // game writes.
    int writes = 0;

protected:
    // The comma expression counts the call and then reports success. The value is not kept here;
    // the tests read it back through the store's own getFloat.
    bool persistSet(const std::string&, float) override { return ++writes, true; }
};

class Endings : public QuizTest {
protected:
    // Lets the time of every open question run out until the game is over.
    void runOutOfTime() {
        // Ends when no further question opens, which covers both a lost last life and a list that
        // has run dry. The button is left alone after game over, so a caller finds the result as
        // the game left it.
        while (waitForQuestion()) {
            h.runUntil([&] { return !c->timerRunning; }, 30);
            if (!c->isGameOver) h.tap("Canvas/QuestionPanel/ButtonContinue");
        }
    }
    // Answers both questions of a two-question list right, up to the victory screen.
    void winTwoQuestions() {
        for (int i = 0; i < 2; ++i) {
            // A fatal assertion in a helper returns from the helper alone, and the calling test
            // would run on. Callers therefore wrap this in ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE(waitForQuestion());
            answer(true);
            h.tap("Canvas/QuestionPanel/ButtonContinue");
        }
        h.seconds(2);
        ASSERT_TRUE(h.find("Canvas/VictoryScreen"));
    }
    // The questions differ in name only. With one bonus level, sorting has nothing to separate,
    // and the short default time keeps the tests that wait for a timeout quick.
    Json list(int n, float bonus = 10, float time = 1) {
        Json l = Json::array();
        for (int i = 0; i < n; ++i) l.push_back(question("q" + std::to_string(i), bonus, time));
        return l;
    }
};

TEST_F(Endings, PlayerSlotsFollowTheNumberOfPlayersAndAreLoweredToTheSlotCount) {
    load({{"questions", list(3)}, {"numberOfPlayers", 4}}, [](Json& s) {
        for (auto& o : s["objects"])
            if (o["name"] == "GameController") {
                auto& players = o["components"][1]["players"];
                // The higher index goes first: erasing 2 before 3 would shift the last of the four
                // slots down to 2 and leave index 3 past the end.
                players.erase(3);
                players.erase(2);
            }
    });
    EXPECT_EQ(c->numberOfPlayers, 2);
    // Four players asked for with groups of 2 give 8. Multiplying after the count had been lowered
    // to 2 would give 4, so this pins the order of the two steps.
    EXPECT_EQ(c->questionsPerGroup, 8);  // the number asked for times the group size
    EXPECT_TRUE(h.find("Canvas/PlayersObject/P0"));
    EXPECT_TRUE(h.find("Canvas/PlayersObject/P1"));
    EXPECT_TRUE(h.find("Canvas/PlayersObject/P2"));  // panel rows beyond the slots stay as laid out
    for (auto& p : *c->players) EXPECT_EQ(p.lives, 3);
    EXPECT_EQ(text("Canvas/PlayersObject/P1/Name"), "Ben");
    EXPECT_EQ(h.find("Canvas/PlayersObject/P1/Name")->getComponent<zw::Text>()->color, (zw::Color{0, 0, 1, 1}));
    EXPECT_EQ(c->livesBarWidth, 30);  // a bar 90 wide for 3 lives
    EXPECT_EQ(c->currentPlayer, 0);
}

TEST_F(Endings, NoPlayerSlotsIsAnError) {
    load({{"questions", list(2)}, {"players", Json::array()}});
    EXPECT_TRUE(h.log().containsExactly(
        LogLevel::Error, "You cannot play the game without setting up at least one player in the Player Options list"));
}

TEST_F(Endings, TimeRunningOutTakesOneLifeAndTheLastLifeEndsTheGame) {
    // Five questions for two lives: the game has to end with questions still left, or the check
    // that nothing more is asked would prove nothing.
    load({{"questions", list(5, 100, 1)}, {"lives", 2}, {"sortQuestions", false}});
    ASSERT_TRUE(waitForQuestion());
    h.runUntil([&] { return !c->timerRunning; });
    EXPECT_EQ((*c->players)[0].lives, 1);
    EXPECT_EQ(c->bonus, 100);  // the bonus is not touched
    EXPECT_EQ(played("sounds/timeup"), 1);
    EXPECT_FALSE(c->isGameOver);
    ASSERT_TRUE(next());
    h.runUntil([&] { return !c->timerRunning; });
    // The flag is set in the same step as the last life goes, but the screen follows about a
    // second later. Code that reacts to the end of the game can't wait for the screen.
    EXPECT_TRUE(c->isGameOver);
    EXPECT_FALSE(h.find("Canvas/GameOverScreen"));
    EXPECT_TRUE(h.find("Canvas/QuestionPanel/ButtonContinue"));  // the result shows as well
    h.seconds(1.1);
    ASSERT_TRUE(h.find("Canvas/GameOverScreen"));
    EXPECT_EQ(text("Canvas/GameOverScreen/TextTitle"), "遊戲結束");
    EXPECT_EQ(text("Canvas/GameOverScreen/ScoreTexts/TextScore"), "分數 0");
    EXPECT_EQ(text("Canvas/GameOverScreen/ScoreTexts/TextHighScore"), "最高得分 0");
    EXPECT_EQ(played("sounds/gameover"), 1);
    h.tap("Canvas/QuestionPanel/ButtonContinue");
    h.seconds(2);
    // Still the index of the second question, although the button was tapped and two seconds went
    // by.
    EXPECT_EQ(c->currentQuestion, 1);  // nothing more is asked
}

TEST_F(Endings, APlayerWithoutALivesBarPlaysOnBelowZeroLives) {
    load({{"questions", list(4, 10, 1)}, {"lives", 1}}, [](Json& s) {
        for (auto& o : s["objects"])
            if (o["name"] == "GameController") o["components"][1]["players"][0].erase("livesBar");
    });
    // One life and four timeouts take the count from 1 down to -3. The end comes from the list
    // running out, hence the victory screen below.
    runOutOfTime();
    EXPECT_LT((*c->players)[0].lives, 0);
    h.seconds(0.5);
    EXPECT_TRUE(h.find("Canvas/VictoryScreen"));
}

// Game over shows a loaded interstitial only after more than five right answers.
TEST_F(Endings, GameOverShowsTheInterstitialAfterSixRightAnswersNotFive) {
    for (int right : {5, 6}) {
        SCOPED_TRACE(right);
        load({{"questions", list(10, 10, 1)}, {"lives", 1}, {"sortQuestions", false}});
        // The load has to be completed by hand. Without this the case would take the reload path
        // tested after the loop.
        ASSERT_TRUE(ads->completeInterstitialLoad(c->interstitial));
        for (int i = 0; i < right; ++i) {
            ASSERT_TRUE(waitForQuestion());
            answer(true);
            h.tap("Canvas/QuestionPanel/ButtonContinue");
        }
        // Drops the calls made while the level was starting, so the counts below cover the end of
        // the game alone.
        ads->clearCalls();
        runOutOfTime();
        EXPECT_EQ(ads->count("showInterstitial"), right > 5 ? 1 : 0);
        EXPECT_EQ(ads->count("loadInterstitial"), 0);
    }
    // Not loaded: it is loaded again instead.
    load({{"questions", list(3, 10, 1)}, {"lives", 1}});
    ads->clearCalls();
    runOutOfTime();
    // No answer was right in this game, so the reload, unlike the showing, doesn't depend on the
    // number of right answers.
    EXPECT_EQ(ads->count("loadInterstitial"), 1);
    EXPECT_EQ(ads->callsNamed("loadInterstitial")[0].describe(),
              "loadInterstitial(interstitial#" + std::to_string(c->interstitial.id) + ", {max_ad_content_rating=T})");
}

TEST_F(Endings, VictoryTableNamesTheWinnerOrTheDraw) {
    struct Case {
        int players;
        std::vector<bool> right;  // per turn
        int winners;
    };
    // Right answers come first in each case, so the players with 30 points are the first ones in
    // the table. The last case has nobody scoring, which counts as a draw between both players at
    // 0.
    const Case cases[] = {{1, {true}, 1},
                          {2, {true, true}, 2},
                          {3, {true, true, true}, 3},
                          {3, {true, true, false}, 2},
                          {2, {false, false}, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.players << " players");
        // One question per turn, so question n falls to player n and a right answer is worth that
        // player's whole score of 30.
        load({{"questions", list(int(k.right.size()), 30, 5)},
              {"numberOfPlayers", k.players},
              {"maximumMistakes", 1},
              {"sortQuestions", false}});
        for (bool r : k.right) {
            ASSERT_TRUE(waitForQuestion());
            answer(r);
            h.tap("Canvas/QuestionPanel/ButtonContinue");
        }
        h.seconds(2);
        ASSERT_TRUE(h.find("Canvas/VictoryScreen"));
        EXPECT_EQ(text("Canvas/VictoryScreen/TextTitle"), "成績");
        const auto& p = *c->players;
        std::string expected;
        if (k.winners == 1) {
            expected = p[0].name + " wins with 30 points!";
        } else {
            const std::string points = k.winners == 0 ? "0" : "30";
            int w = k.winners == 0 ? k.players : k.winners;
            expected = "It's a draw between ";
            // Names run backwards from the last of the tied players, and the first one closes the
            // sentence. Three winners read as p[2], p[1], "and" p[0]; with two of three winning,
            // p[2] is left out.
            for (int i = w - 1; i >= 1; --i) expected += p[size_t(i)].name + ", ";
            expected += "and " + p[0].name + ", each with " + points + " points!";
        }
        EXPECT_EQ(text("Canvas/VictoryScreen/TextResult"), expected);
        for (int i = 0; i < 4; ++i) {
            std::string row = "Canvas/VictoryScreen/ScoreTexts/Players/Row" + std::to_string(i);
            bool shown = i < k.players;
            ASSERT_EQ(h.find(row) != nullptr, shown);
            if (!shown) continue;
            EXPECT_EQ(text(row), p[size_t(i)].name);
            EXPECT_EQ(text(row + "/Score"), i < k.winners ? "30" : "0");
            // With no winners this expects no icon on any row, even though the sentence speaks of
            // a draw.
            EXPECT_EQ(h.find(row + "/WinnerIcon") != nullptr, i < k.winners);
        }
        // Inactive slots sort behind every active one.
        for (size_t i = size_t(k.players); i < p.size(); ++i) EXPECT_EQ(p[i].score, -1);
    }
}

TEST_F(Endings, HighScoreIsStoredOnlyWhenStrictlyHigher) {
    struct Case {
        float stored;
        bool written;
    };
    // Two questions of 10 make 20 points: above 0 and 19.5, equal to 20, below 25. The equal case
    // is the one that tells "higher" from "at least as high".
    for (const Case& k : {Case{0, true}, Case{20, false}, Case{19.5f, true}, Case{25, false}}) {
        SCOPED_TRACE(k.stored);
        auto counting = std::make_unique<CountingPrefs>();
        // Ownership moves to setPrefs on the next line; this pointer is for reading the counter
        // while the store is installed.
        CountingPrefs* store = counting.get();
        zw::setPrefs(std::move(counting));
        // Seeding comes before load, since the controller already holds the stored score once load
        // returns. For 0 the key is left out, which checks that a missing score reads as 0.
        if (k.stored > 0) zw::prefs().setFloat("TestSceneHighScore", k.stored);
        store->writes = 0;
        load({{"questions", list(2, 10, 5)}, {"sortQuestions", false}});
        EXPECT_EQ(c->highScore, k.stored);
        ASSERT_NO_FATAL_FAILURE(winTwoQuestions());
        EXPECT_EQ(store->writes, k.written ? 1 : 0);
        const float best = k.written ? 20 : k.stored;
        EXPECT_EQ(zw::prefs().getFloat("TestSceneHighScore"), best);
        EXPECT_EQ(text("Canvas/VictoryScreen/ScoreTexts/TextHighScore"), "最高得分 " + zw::formatFloat(best));
        EXPECT_EQ(text("Canvas/VictoryScreen/ScoreTexts/TextScore"), "分數 20");
    }
}

TEST_F(Endings, TheLargestBonusAListCanGiveShowsInPlainDigits) {
    // 2147483647 has no exact float and rounds up to 2147483648, the figure shown. Two of them
    // make 4294967296, which a float holds exactly.
    load({{"questions", list(2, 2147483647.0f, 5)}, {"sortQuestions", false}});
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(waitForQuestion());
        EXPECT_EQ(text("Canvas/Bonus/Text"), "2147483648");
        answer(true);
        // From 2147483648 upwards neighbouring floats are 256 apart, so adding less than 128 to
        // such a score leaves it unchanged.
        h.seconds(3);  // the score counts all the way up, floats as far apart as they are up there
        h.tap("Canvas/QuestionPanel/ButtonContinue");
    }
    h.seconds(2);
    EXPECT_EQ(text("Canvas/VictoryScreen/ScoreTexts/TextScore"), "分數 4294967296");
    EXPECT_EQ(text("Canvas/VictoryScreen/ScoreTexts/TextHighScore"), "最高得分 4294967296");
}

TEST_F(Endings, AHighScoreTheStoreCannotWriteIsShownAsNotKept) {
    testsupport::ReadOnlyStore file({{"TestSceneHighScore", 5}});
    auto store = std::make_unique<zw::FilePrefs>(file.path());
    // Guards the premise: with a writable store the test would go down the ordinary saving path.
    ASSERT_FALSE(store->isPersistent());  // opened read-only
    zw::setPrefs(std::move(store));
    load({{"questions", list(2, 10, 5)}, {"sortQuestions", false}});
    EXPECT_EQ(c->highScore, 5);
    ASSERT_NO_FATAL_FAILURE(winTwoQuestions());
    EXPECT_EQ(text("Canvas/VictoryScreen/ScoreTexts/TextHighScore"), "最高得分 20（無法儲存）");
    // Uninstalls the store first; the line below then opens the file anew and sees what is on
    // disk, not a value held in memory.
    zw::setPrefs(nullptr);
    EXPECT_EQ(zw::FilePrefs(file.path()).getFloat("TestSceneHighScore"), 5);  // as the next start finds it
}

}  // namespace
