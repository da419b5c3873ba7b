// A list the player brings, in the quiz layout (scene ZW_CustomList): from a web address
// through the controller's own fetch, from a file as a level's list is read, titled after it.
#include <chrono>
#include <filesystem>
#include <thread>
#include <tuple>

#include "quiz/custom_list.h"
#include "quiz/list_progress.h"
#include "quiz_fixture.h"
#include "support/local_http_server.h"

using namespace quiztest;
using Owlery::OWLCustomList;

namespace {

// Plays question lists that come from a web address or a file, and checks the title, progress and
// error texts the player gets. `OWLCustomList::choose` comes first, then the custom list scene is
// loaded, which takes up the chosen list. A file is read at the choice and again with the scene,
// while a web list is fetched only after the start button, so its faults appear on the error
// screen. Web lists come from a server inside the test, and this one-question list is the valid
// sample, with "y" as the right answer.
const std::string kList =
    "<quiz><record><Question>從網路來的題目</Question><Bonus>10</Bonus><Time>10</Time><Answers>"
    "<Answer c=\"True\">y</Answer><Answer c=\"False\">n</Answer></Answers></record></quiz>";

struct CustomList : QuizTest {
    // The process id in the folder name keeps test runs that go on at the same time out of each
    // other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zw_custom_list_" + std::to_string(::getpid()));
    // The proxy variables are cleared in both spellings because a proxy set in the environment
    // could catch the requests meant for the server inside the test.
    void SetUp() override {
        QuizTest::SetUp();
        std::filesystem::create_directories(dir);
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            unsetenv(v);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        QuizTest::TearDown();
    }
    // Replaces a file of the same name, which the test that spoils a list after choosing it relies
    // on. The temporary stream closes at the end of its statement, so the text is written out
    // before the path is returned.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // Fetches the controller anew, since each load builds the scene again, and runs one frame so
    // that set-up is done before a test reads labels. A list has to be chosen beforehand.
    void loadScene() {
        ASSERT_TRUE(h.load(OWLCustomList::kSceneName));
        c = controller();
        ASSERT_TRUE(c);
        h.frame();
    }
};

}  // namespace

TEST_F(CustomList, AWebAddressIsFetchedThroughTheControllersOwnAddress) {
    testsupport::LocalHttpServer server(
        {{"/lists/%E5%8B%95%E7%89%A9.xml", testsupport::response("HTTP/1.1 200 OK", kList)}});
    const std::string url = server.url("/lists/%E5%8B%95%E7%89%A9.xml");
    std::string why;
    ASSERT_TRUE(OWLCustomList::choose(url, why));
    loadScene();
    EXPECT_EQ(c->xmlWebAddress, url);
    // The address is part of the high score's name, so two web lists do not share one score.
    EXPECT_EQ(c->highScoreName, "ZW_CustomList:" + url);
    EXPECT_EQ(text("Canvas/LevelTitle"), "動物");
    EXPECT_EQ(text("Canvas/StartScreen/Title"), "動物");
    ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
    ASSERT_TRUE(waitForQuestion(8));
    EXPECT_EQ(text("Canvas/QuestionPanel/Text"), "從網路來的題目");
}

TEST_F(CustomList, AFileIsReadWhenChosenAndAgainAtEachLoad) {
    std::string why;
    // The position points at the start of the Time element: it stands on the third line after four
    // spaces, hence column 5.
    EXPECT_FALSE(OWLCustomList::choose(write("bad.xml", "<quiz>\n  <record>\n    <Time>1.5</Time></record></quiz>"), why));
    // In words for the list's author, the question counted from 1.
    EXPECT_NE(why.find("bad.xml：第 3 行第 5 欄：第 1 題的時間（Time）「1.5」不是整數"), std::string::npos) << why;
    EXPECT_FALSE(OWLCustomList::choose("no-such-folder/list.xml", why));
    EXPECT_NE(why.find("no-such-folder/list.xml：找不到這個檔案或資料夾"), std::string::npos) << why;

    const std::string file = write("mine.xml", kList);
    ASSERT_TRUE(OWLCustomList::choose(file, why));
    loadScene();
    ASSERT_TRUE(c->questions);
    // A list from a file is already there before the start button is tapped, and the empty web
    // address leaves the controller nothing to fetch.
    EXPECT_EQ(c->questions->size(), 1u);
    EXPECT_TRUE(c->xmlWebAddress.empty());
    EXPECT_EQ(text("Canvas/LevelTitle"), "mine");

    // Spoilt since: the next load says so on the error screen instead of starting an empty game.
    write("mine.xml", "<quiz><record>");
    c->Restart();
    h.frames(2);
    EXPECT_TRUE(h.log().contains(zw::LogLevel::Error, "could not be read"));
    // Without a start screen the player has no button to begin a game on the spoilt list.
    EXPECT_FALSE(h.find("Canvas/StartScreen"));
    ASSERT_TRUE(h.find("Canvas/XmlErrorScreen"));
    EXPECT_NE(text("Canvas/XmlErrorScreen/Text").find("Question list can't be read"), std::string::npos);
}

// The title is the last part of the path with only its last extension removed, so "quiz.week2.xml"
// keeps "quiz.week2". Percent escapes are decoded in upper and lower case, and an address ending
// in a slash takes the folder's name.
TEST(CustomListTitle, IsTheFileNameWithoutFolderAndExtension) {
    // The part after ? or # has to go before the last slash is looked for: "week2.xml#/start"
    // would otherwise be titled "start" instead of "week2".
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

TEST_F(CustomList, AWebListHasTwentySecondsAndOneThatStopsArrivingSaysItWasTooSlow) {
    using testsupport::LocalHttpServer;
    // Headers announce the size; the body then comes a byte a second, and after a second of the
    // limit (shortened here from the scene's own) the list is given up.
    LocalHttpServer trickling({{"/slow.xml", LocalHttpServer::trickle(testsupport::response("HTTP/1.1 200 OK", kList))}});
    std::string why;
    ASSERT_TRUE(OWLCustomList::choose(trickling.url("/slow.xml"), why));
    loadScene();
    // Read before the override is added, so this is the scene's own limit.
    EXPECT_EQ(c->xmlLoadTimeLimit(), 20);
    // Overrides are applied while a scene loads, so the scene is loaded again before the shorter
    // limit counts.
    h.engine().overrides.push_back({"", "OWLGameController", "xmlLoadTimeout", 2.5});
    loadScene();
    h.engine().overrides.clear();
    ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
    h.frame();
    ASSERT_TRUE(h.find("Canvas/QuestionPanel/Loading"));
    EXPECT_EQ(text("Canvas/QuestionPanel/Loading/Text"), "題目載入中…");
    EXPECT_EQ(text("Canvas/QuestionPanel/Loading/Hint"), "正在從網路取得題目，請稍候");
    // The sample list is well under 1024 bytes, so its size is written in bytes, and the opening
    // bracket is where the percentage follows.
    const std::string total = "／共 " + std::to_string(kList.size()) + " 位元組（";
    const auto start = std::chrono::steady_clock::now();
    std::string progress;
    // The body arrives in real time, so the loop sleeps between frames and measures its own limit
    // of eight seconds on a real clock; that limit ends the loop should the loading panel never go
    // away.
    while (h.find("Canvas/QuestionPanel/Loading") && std::chrono::steady_clock::now() - start < std::chrono::seconds(8)) {
        h.frame();
        // The frame just run may have removed the panel, so it is looked up again; `progress` then
        // keeps the last hint that was on the screen.
        if (h.find("Canvas/QuestionPanel/Loading")) progress = text("Canvas/QuestionPanel/Loading/Hint");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // `rfind` with position 0 matches at the very start only, which makes this a test for the
    // prefix.
    EXPECT_EQ(progress.rfind("已收到 ", 0), 0u) << progress;
    EXPECT_NE(progress.find(total), std::string::npos) << progress;
    ASSERT_TRUE(h.find("Canvas/XmlErrorScreen"));
    EXPECT_EQ(text("Canvas/XmlErrorScreen/Text"), "題目下載太慢，請稍後再試");
    EXPECT_FALSE(c->askingQuestion);
}

// Sizes below 1024 stay in bytes, larger ones are given in whole KB and then in MB with one
// decimal. Without a believable total, only the received amount is shown.
TEST(CustomListProgress, SaysWhatHasComeAndOfHowMuchWhenThatIsKnown) {
    // 150000 / 1024 is 146.5 and 300000 / 1024 is 293.0, shown as 146 and 293 KB. The percentage
    // is cut, not rounded: 999 of 1000 is 99.9 and shows 99%, so 100% does not appear early.
    const std::tuple<std::size_t, long long, std::string> cases[] = {
        {300, 1200, "已收到 300 位元組／共 1 KB（25%）"},
        {150000, 300000, "已收到 146 KB／共 293 KB（50%）"},
        {5u << 20, 10LL << 20, "已收到 5.0 MB／共 10.0 MB（50%）"},
        {999, 1000, "已收到 999 位元組／共 1000 位元組（99%）"},
        {4096, -1, "已收到 4 KB"},    // no size announced, or a compressed list
        {2048, 1000, "已收到 2 KB"},  // more than announced: the announcement was wrong
    };
    for (auto& [received, expected, shown] : cases)
        EXPECT_EQ(Owlery::OWLListProgress::progressText(received, expected), shown) << received << " of " << expected;
}

TEST_F(CustomList, AWebListThatCannotBePlayedSaysWhyInWordsBelowTheErrorLine) {
    testsupport::LocalHttpServer server({
        {"/sheet.xml", testsupport::response("HTTP/1.1 200 OK", "題目,答案1\n")},
        {"/empty.xml", testsupport::response("HTTP/1.1 200 OK", "<quiz/>")},
    });
    struct Case {
        std::string address;
        std::string said;  // the error screen's text (the layout's own is empty)
    };
    // Three different failures: an address the server does not know, an answer that is not XML,
    // and well-formed XML without a single record.
    const Case cases[] = {
        {server.url("/missing.xml"),
         "Question list can't be found (404)\n找不到題目清單：網址不對，或是伺服器上沒有這個檔案"},
        {server.url("/sheet.xml"),
         "Question list can't be read\n第 1 行第 1 欄：不是 XML 檔（開頭不是 <）；試算表要先用 zwquiz convert 轉成題目清單"},
        {server.url("/empty.xml"), "Question list is empty\n題目清單裡沒有任何題目（沒有 record 元素）"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.address);
        std::string why;
        // The choice succeeds for all three addresses, because nothing is fetched yet; the fault
        // comes out only after the start button.
        ASSERT_TRUE(OWLCustomList::choose(k.address, why));
        loadScene();
        ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
        h.runUntil([&] { return h.find("Canvas/XmlErrorScreen") != nullptr; }, 10);
        EXPECT_EQ(text("Canvas/XmlErrorScreen/Text"), k.said);
    }
}
