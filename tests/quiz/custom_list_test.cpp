// A list the player brings, in the quiz layout (scene ZW_CustomList): from a web address
// through the controller's own fetch, from a file as a level's list is read, titled after it.
#include <filesystem>

#include "quiz/custom_list.h"
#include "quiz_fixture.h"
#include "support/local_http_server.h"

using namespace quiztest;
using Owlery::OWLCustomList;

namespace {

const std::string kList =
    "<quiz><record><Question>從網路來的題目</Question><Bonus>10</Bonus><Time>10</Time><Answers>"
    "<Answer c=\"True\">y</Answer><Answer c=\"False\">n</Answer></Answers></record></quiz>";

struct CustomList : QuizTest {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zw_custom_list_" + std::to_string(::getpid()));
    void SetUp() override {
        QuizTest::SetUp();
        std::filesystem::create_directories(dir);
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) unsetenv(v);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        QuizTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    void loadScene() {
        ASSERT_TRUE(h.load(OWLCustomList::kSceneName));
        c = controller();
        ASSERT_TRUE(c);
        h.frame();
    }
};

}  // namespace

TEST_F(CustomList, AWebAddressIsFetchedThroughTheControllersOwnAddress) {
    testsupport::LocalHttpServer server({{"/lists/%E5%8B%95%E7%89%A9.xml", testsupport::response("HTTP/1.1 200 OK", kList)}});
    const std::string url = server.url("/lists/%E5%8B%95%E7%89%A9.xml");
    std::string why;
    ASSERT_TRUE(OWLCustomList::choose(url, why));
    loadScene();
    EXPECT_EQ(c->xmlWebAddress, url);
    EXPECT_EQ(c->highScoreName, "ZW_CustomList:" + url);
    EXPECT_EQ(text("Canvas/LevelTitle"), "動物");
    EXPECT_EQ(text("Canvas/StartScreen/Title"), "動物");
    ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
    ASSERT_TRUE(waitForQuestion(8));
    EXPECT_EQ(text("Canvas/QuestionPanel/Text"), "從網路來的題目");
}

TEST_F(CustomList, AFileIsReadWhenChosenAndAgainAtEachLoad) {
    std::string why;
    EXPECT_FALSE(OWLCustomList::choose(write("bad.xml", "<quiz>\n  <record>\n    <Time>1.5</Time></record></quiz>"), why));
    EXPECT_NE(why.find("bad.xml: line 3, column 5: record 0: Time '1.5' is not a valid integer"), std::string::npos) << why;

    const std::string file = write("mine.xml", kList);
    ASSERT_TRUE(OWLCustomList::choose(file, why));
    loadScene();
    ASSERT_TRUE(c->questions);
    EXPECT_EQ(c->questions->size(), 1u);
    EXPECT_TRUE(c->xmlWebAddress.empty());
    EXPECT_EQ(text("Canvas/LevelTitle"), "mine");

    // Spoilt since: the next load says so on the error screen instead of starting an empty game.
    write("mine.xml", "<quiz><record>");
    c->Restart();
    h.frames(2);
    EXPECT_TRUE(h.log().contains(zw::LogLevel::Error, "could not be read"));
    EXPECT_FALSE(h.find("Canvas/StartScreen"));
    ASSERT_TRUE(h.find("Canvas/XmlErrorScreen"));
    EXPECT_NE(text("Canvas/XmlErrorScreen/Text").find("Question list can't be read"), std::string::npos);
}

TEST(CustomListTitle, IsTheFileNameWithoutFolderAndExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"lists/動物.xml", "動物"},
        {"/home/teacher/quiz.week2.xml", "quiz.week2"},
        {"https://example.org/q/%E5%8B%95%E7%89%A9.xml?v=2#top", "動物"},
        {"http://example.org/lists/", "lists"},
        {"https://example.org/q/%e5%8b%95%e7%89%a9.xml", "動物"},
        {"https://example.org/q/week2.xml#/start", "week2"},
    };
    for (auto [list, title] : cases) EXPECT_EQ(OWLCustomList::titleOf(list), title) << list;
}
