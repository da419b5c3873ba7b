// The real level scenes: every level loads from its file with its own list and title, its list
// reads through the game's own reader without a warning, and a flawless game of every level
// reaches victory with a score that opens the next level.
#include <fstream>
#include <sstream>

#include "platform/core/assets.h"
#include "platform/core/numbers.h"
#include "quiz_fixture.h"

using namespace quiztest;
using zw::LogLevel;

namespace {

// Loads the game's own level scenes and question lists and plays levels through to victory by
// tapping the right answers. Levels are addressed by number, which gives both the scene name and
// the name of the list file, and the range is 1 to 43 throughout. Each play-through loads the
// scene, fetches its controller, taps start, and answers until no further question comes. The
// score then has to match what was stored in the prefs. Most checks also require that nothing was
// logged as an error on the way.
class LevelScene : public QuizTest {
protected:
    // Returns a marker with the path when the object or its Text is absent, so a failed comparison
    // names what was missing instead of dereferencing null.
    std::string label(const std::string& path) {
        zw::GameObject* o = h.engine().find(path);
        auto* t = o ? o->getComponent<zw::Text>() : nullptr;
        return t ? t->text : "<missing " + path + ">";
    }
};

TEST_F(LevelScene, EveryLevelLoadsItsOwnListAndTitle) {
    struct Case {
        int level;
        const char* title;
    };
    // Levels 25, 34 and 42 show their titles in standard forms; their buttons keep the labels.
    for (const Case& k : {Case{2, "圓形的東西"}, Case{23, "熱的物品／食物"}, Case{25, "豆製品"}, Case{34, "生活在海洋裡"},
                          Case{42, "服飾／首飾"}, Case{43, "火車站會有的"}}) {
        SCOPED_TRACE(k.level);
        ASSERT_TRUE(h.load("ZW_Game" + std::to_string(k.level)));
        h.frame();
        // The controller belongs to the loaded scene, so it has to be fetched again after every
        // load.
        c = controller();
        ASSERT_TRUE(c);
        EXPECT_EQ(label("Canvas/LevelTitle"), k.title);
        EXPECT_EQ(label("Canvas/StartScreen/Title"), k.title);
        ASSERT_TRUE(c->questions);
        EXPECT_GE(c->questions->size(), 12u);
        EXPECT_EQ(c->mainMenuLevelName, "ZW_LevelSelect");
    }
    for (int level = 1; level <= 43; ++level) {
        std::string name = "ZW_Game" + std::to_string(level);
        ASSERT_TRUE(h.load(name)) << name;
        h.frame();
        ASSERT_TRUE(controller() && controller()->questions && !controller()->questions->empty()) << name;
    }
    // Counted once at the end, so it covers the errors of all the loads above.
    EXPECT_EQ(h.log().count(LogLevel::Error), 0);
}

TEST_F(LevelScene, AFlawlessGameOfLevelOneWinsAndStoresTheHighScore) {
    ASSERT_TRUE(h.load("ZW_Game1"));
    h.frame();
    c = controller();
    ASSERT_TRUE(c);
    EXPECT_TRUE(h.find("StartScreen"));
    ASSERT_TRUE(h.tap("StartScreen/ButtonStart"));
    int asked = 0;
    // The loop ends when no question arrives within the wait, which is how the end of the game
    // shows here; `isGameOver` is checked afterwards to tell it from a game that got stuck.
    while (waitForQuestion(30)) {
        ++asked;
        const auto& answers = *current().answers;
        // Stays at -1 when no answer is marked correct, which the check below reports together
        // with the question's text.
        int right = -1;
        for (size_t i = 0; i < answers.size(); ++i)
            if (answers[i].isCorrect) right = int(i);
        ASSERT_GE(right, 0) << current().question;
        ASSERT_TRUE(h.tap("Canvas/Answer" + std::to_string(right)));
        // The continue button is tapped only when it is shown, since the game may move on without
        // it.
        if (h.find("Canvas/QuestionPanel/ButtonContinue")) h.tap("Canvas/QuestionPanel/ButtonContinue");
        // Stops the test if the game keeps asking without end; a normal game here takes 10
        // questions.
        ASSERT_LT(asked, 40);
    }
    ASSERT_TRUE(c->isGameOver);
    // Game over is set before the end screen appears, so the game gets two more seconds to bring
    // it up.
    h.seconds(2);
    ASSERT_TRUE(h.find("Canvas/VictoryScreen"));
    const float score = (*c->players)[0].score;
    EXPECT_GE(score, 1900);
    EXPECT_EQ(asked, 10);
    // The stored key is the scene's name followed by "HighScore".
    EXPECT_EQ(zw::prefs().getFloat("ZW_Game1HighScore"), score);
    EXPECT_EQ(label("Canvas/VictoryScreen/ScoreTexts/TextScore"), "分數 " + zw::formatFloat(score));
    EXPECT_EQ(label("Canvas/VictoryScreen/TextResult"), "玩家1 wins with " + zw::formatFloat(score) + " points!");
    EXPECT_EQ(label("Canvas/VictoryScreen/ScoreTexts/TextProgress"), "10/10");
    EXPECT_EQ(played("sounds/victory"), 1);
    EXPECT_EQ(h.log().count(LogLevel::Error), 0);

    // Play again reloads the level; the menu button goes back to the level list.
    ASSERT_TRUE(h.tap("Canvas/VictoryScreen/ButtonRestart"));
    h.frame();
    EXPECT_EQ(h.engine().sceneName(), "ZW_Game1");
    c = controller();
    // The reloaded controller starts with the score the first game stored, which shows that the
    // value is read back and not just written.
    EXPECT_EQ(c->highScore, score);
}

TEST_F(LevelScene, ATapAlongTheRealPlayersSliderGivesTheNearestWholeNumberOfPlayers) {
    // The level's slider takes whole numbers from 1 to 4; its label sits clear of the heading.
    ASSERT_TRUE(h.load("ZW_Game1"));
    h.frame();
    c = controller();
    zw::GameObject* slider = h.find("Canvas/StartScreen/NumberOfPlayers");
    ASSERT_TRUE(slider);
    // The tap points are computed from the slider's rectangle, so the layout has to be done before
    // that rectangle is read.
    zw::layoutScene(h.engine());
    const zw::Rect track = slider->worldRect();
    struct Case {
        float along;
        int players;
    };
    // From 1 to 4 there are three steps, so 0.6 of the way is 1 + 0.6 * 3 = 2.8, nearest to 3, and
    // 0.45 is 2.35, nearest to 2. The two ends give 1 and 4.
    for (Case k : {Case{0.6f, 3}, Case{0.0f, 1}, Case{0.45f, 2}, Case{1.0f, 4}}) {
        SCOPED_TRACE(k.along);
        ASSERT_TRUE(h.tapAt({track.x + track.w * k.along, track.y + track.h / 2}));
        EXPECT_EQ(c->numberOfPlayers, k.players);
        EXPECT_EQ(label("Canvas/StartScreen/NumberOfPlayers/HandleSlideArea/Handle/Text"),
                  std::to_string(k.players) + " PLAYERS");
        // The label moves with the handle and stays over the track, below the heading.
        const zw::Rect text = h.find("Canvas/StartScreen/NumberOfPlayers/HandleSlideArea/Handle/Text")->worldRect();
        // Half a unit of slack on either side allows for rounding in the layout.
        EXPECT_GE(text.x, track.x - 0.5f);
        EXPECT_LE(text.x + text.w, track.x + track.w + 0.5f);
        // y grows upwards here: the top edge of the label has to stay under the bottom edge of the
        // heading.
        EXPECT_LT(text.y + text.h, h.find("Canvas/StartScreen/PlayersLabel")->worldRect().y);
    }
}

TEST_F(LevelScene, EveryQuestionListReadsThroughTheGamesReaderWithoutAWarning) {
    // The category is a component and needs an object to sit on; a bare one is enough, as no level
    // scene is involved.
    zw::GameObject* holder = h.engine().createObject("Holder");
    auto* category = holder->addComponent<Owlery::Types::Category>();
    for (int level = 1; level <= 43; ++level) {
        std::string file = zw::assetPath("questions/ZW_Game" + std::to_string(level) + ".xml");
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        std::stringstream text;
        text << in.rdbuf();
        // A new capture for each level, so that a warning is counted against the file that caused
        // it.
        zw::LogCapture log;
        // `LoadXml` returns an error text, or nothing when the list could be read.
        auto error = category->LoadXml(text.str());
        EXPECT_FALSE(error) << file << ": " << error.value_or("");
        ASSERT_TRUE(category->questions) << file;
        EXPECT_GE(category->questions->size(), 12u) << file;
        EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0) << file;
    }
}

// A flawless single player, answering through taps, on the level's own scene.
class FlawlessLevel : public LevelScene, public ::testing::WithParamInterface<int> {};

// Runs once per level as a test of its own, so one failing level does not hide the others. The
// same limit of 40 questions guards against an endless game.
TEST_P(FlawlessLevel, WinsWithAScoreThatOpensTheNextLevel) {
    const std::string name = "ZW_Game" + std::to_string(GetParam());
    ASSERT_TRUE(h.load(name));
    h.frame();
    c = controller();
    ASSERT_TRUE(c);
    ASSERT_TRUE(h.tap("StartScreen/ButtonStart"));
    int asked = 0;
    while (waitForQuestion(30)) {
        ASSERT_LT(++asked, 40);
        const int right = answerIndex(true);
        ASSERT_GE(right, 0) << current().question;
        ASSERT_TRUE(h.tap("Canvas/Answer" + std::to_string(right)));
        if (h.find("Canvas/QuestionPanel/ButtonContinue")) h.tap("Canvas/QuestionPanel/ButtonContinue");
    }
    ASSERT_TRUE(c->isGameOver);
    h.seconds(2);
    EXPECT_TRUE(h.find("Canvas/VictoryScreen"));
    const float score = (*c->players)[0].score;
    // The band applies to every level, so a change to a list's bonuses or to the scoring that
    // moves a perfect game below 2200 or above 3000 fails here.
    EXPECT_GE(score, 2200);
    EXPECT_LE(score, 3000);
    EXPECT_EQ(zw::prefs().getFloat(name + "HighScore"), score);
    EXPECT_EQ(h.log().count(LogLevel::Error), 0);
}

// `Range` leaves out its end, so this gives levels 1 to 43.
INSTANTIATE_TEST_SUITE_P(AllLevels, FlawlessLevel, ::testing::Range(1, 44));

}  // namespace
