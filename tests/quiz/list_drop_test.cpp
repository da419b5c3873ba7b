// A question list the player opens in the game, as the headless backend reports it: a file
// dropped on the window (from a menu, or during a paused game), or a file picked with its
// contents (the browser's file picker) plays in the quiz layout as --list plays it; one that
// cannot be read says why on the error screen.
#include <filesystem>
#include <fstream>

#include "platform/input_events.h"
#include "quiz/custom_list.h"
#include "quiz_fixture.h"

using namespace quiztest;
using Owlery::OWLCustomList;

namespace {

namespace fs = std::filesystem;

const std::string kList =
    "<quiz><record><Question>拖進來的題目</Question><Bonus>10</Bonus><Time>10</Time><Answers>"
    "<Answer c=\"True\">y</Answer><Answer c=\"False\">n</Answer></Answers></record></quiz>";

struct ListDrop : QuizTest {
    fs::path dir = fs::temp_directory_path() / ("zw_list_drop_" + std::to_string(::getpid()));
    void SetUp() override {
        QuizTest::SetUp();
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        QuizTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // Opens a file as the window backend reports a drop (or the browser a pick), then lets the
    // load happen.
    void open(zw::InputEvent e) {
        h.loop().inject(e);
        h.frames(2);
        c = controller();
    }
};

}  // namespace

TEST_F(ListDrop, AListDroppedOnAMenuOrAPausedGamePlaysInTheQuizLayout) {
    const std::string file = write("動物.xml", kList);
    for (const char* from : {"ZW_LevelSelect", "ZW_Game1"}) {
        SCOPED_TRACE(from);
        ASSERT_TRUE(h.load(from));
        h.frame();
        if (std::string(from) == "ZW_Game1") zw::Time::setTimeScale(0);  // as the pause leaves it
        open(zw::InputEvent::fileOpened(file));
        EXPECT_EQ(h.engine().sceneName(), OWLCustomList::kSceneName);
        EXPECT_EQ(zw::Time::timeScale(), 1);
        ASSERT_TRUE(c);
        EXPECT_EQ(text("Canvas/LevelTitle"), "動物");
        EXPECT_EQ(c->highScoreName, "ZW_CustomList:" + file);
        ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
        ASSERT_TRUE(waitForQuestion());
        EXPECT_EQ(text("Canvas/QuestionPanel/Text"), "拖進來的題目");
    }
}

TEST_F(ListDrop, APickedListPlaysFromItsContentsUnderItsName) {
    ASSERT_TRUE(h.load("ZW_LevelSelect"));
    h.frame();
    open(zw::InputEvent::fileOpened("我的題目.xml", kList));
    ASSERT_TRUE(c);
    EXPECT_EQ(text("Canvas/LevelTitle"), "我的題目");
    EXPECT_EQ(c->highScoreName, "ZW_CustomList:我的題目.xml");
    EXPECT_TRUE(c->xmlWebAddress.empty());
    ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
    ASSERT_TRUE(waitForQuestion());
    EXPECT_EQ(text("Canvas/QuestionPanel/Text"), "拖進來的題目");
}

TEST_F(ListDrop, AFileThatCannotBePlayedSaysWhyOnTheErrorScreen) {
    fs::create_directory(dir / "folder.xml");
    struct Case {
        const char* name;
        zw::InputEvent opened;
        const char* said;  // after the log's words
    };
    const Case cases[] = {
        {"a broken list", zw::InputEvent::fileOpened(write("broken.xml", "<quiz><record>")),
         "第 1 行第 15 欄：檔案在第 1 行的 <record> 還沒結束時就結束了：少了 </record>"},
        {"a picked spreadsheet", zw::InputEvent::fileOpened("題目.csv", "題目,答案1\n"),
         "第 1 行第 1 欄：不是 XML 檔（開頭不是 <）；試算表要先用 zwquiz convert 轉成題目清單"},
        {"a folder", zw::InputEvent::fileOpened((dir / "folder.xml").string()), "這是一個資料夾，不是檔案"},
        {"a file gone since", zw::InputEvent::fileOpened((dir / "gone.xml").string()), "找不到這個檔案或資料夾"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(h.load("ZW_StartMenu"));
        h.frame();
        open(k.opened);
        EXPECT_EQ(h.engine().sceneName(), OWLCustomList::kSceneName);
        EXPECT_FALSE(h.find("Canvas/StartScreen"));
        ASSERT_TRUE(h.find("Canvas/XmlErrorScreen"));
        EXPECT_EQ(text("Canvas/XmlErrorScreen/Text"), std::string("Question list can't be read\n") + k.said);
    }
}
