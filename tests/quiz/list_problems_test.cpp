// Question lists that cannot be played, from the web or from a level's file: the player sees the
// error screen with its message, never a game, a victory or an ad.
#include <filesystem>
#include <fstream>

#include "platform/core/assets.h"
#include "quiz_fixture.h"
#include "support/local_http_server.h"

using namespace quiztest;
using zw::LogLevel;

namespace {

namespace fs = std::filesystem;

// A list of one record whose question is over 10 MB of text after a reference.
std::string oversizedText() {
    return "<quiz><record><Question>&amp;" + std::string(11 << 20, 'x') +
           "</Question><Time>10</Time><Answers><Answer c=\"True\">y</Answer></Answers></record></quiz>";
}

class ListProblems : public QuizTest {
protected:
    // An asset folder of the real assets with a questions folder of its own.
    fs::path dir = fs::temp_directory_path() / ("zw_list_problems_" + std::to_string(::getpid()));
    void SetUp() override {
        QuizTest::SetUp();
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            unsetenv(v);
        fs::create_directories(dir / "questions");
        for (const char* sub : {"anims", "images", "sounds", "prefabs", "config"})
            fs::create_directory_symlink(fs::path(zw::assetDir()) / sub, dir / sub);
        zw::setAssetDir(dir.string());
    }
    void TearDown() override {
        zw::setAssetDir("");
        fs::remove_all(dir);
        QuizTest::TearDown();
    }
    void expectNotPlayed(const std::string& shown) {
        h.seconds(2);
        EXPECT_FALSE(c->askingQuestion);
        EXPECT_FALSE(c->isGameOver);
        EXPECT_FALSE(h.find("Canvas/VictoryScreen"));
        EXPECT_EQ(ads->count("showInterstitial"), 0);
        ASSERT_TRUE(h.find("Canvas/XmlErrorScreen"));
        EXPECT_EQ(text("Canvas/XmlErrorScreen/Text"), "Error: " + shown);
    }
};

TEST_F(ListProblems, ALevelFileThatCannotBeReadShowsTheEmptyListScreen) {
    std::ofstream(dir / "questions/empty.xml") << "<quiz/>";
    std::ofstream(dir / "questions/oversized_text.xml") << oversizedText();
    {
        std::ofstream big(dir / "questions/too_big.xml");
        big << "<quiz><!--" << std::string(65 << 20, '-') << "--></quiz>";
    }
    struct Case {
        const char* file;
        const char* logged;
    };
    const Case cases[] = {
        {"questions/empty.xml", "The question list has no questions"},
        {"questions/no_such_list.xml", "question list 'questions/no_such_list.xml': not found"},
        {"questions/oversized_text.xml",
         "questions/oversized_text.xml': line 1, column 11534366: A text is longer than 10000000 bytes"},
        {"questions/too_big.xml", "more than the largest list read (67108864 bytes)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        h.log().clear();
        load({{"questions", k.file}});
        EXPECT_TRUE(h.log().contains(LogLevel::Error, k.logged));
        expectNotPlayed("Question list is empty");
    }
}

TEST_F(ListProblems, AWebListWithoutQuestionsOrWithAnOversizedTextIsNotPlayed) {
    using testsupport::response;
    testsupport::LocalHttpServer server({{"/empty.xml", response("HTTP/1.1 200 OK", "<quiz/>")},
                                         {"/oversized.xml", response("HTTP/1.1 200 OK", oversizedText())}});
    struct Case {
        const char* path;
        const char* shown;
        const char* logged;
    };
    const Case cases[] = {
        {"/empty.xml", "Question list is empty", "The question list has no questions"},
        {"/oversized.xml", "Question list can't be read", "A text is longer than 10000000 bytes"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        h.log().clear();
        // The time limit is real time: a loaded machine may take seconds to carry 11 MB through
        // the sanitizer build, and that is not what this test is about.
        load({{"xmlWebAddress", server.url(k.path)},
              {"xmlLoadTimeout", 60},
              {"questions", Json::array({question("local", 10)})}});
        h.runUntil([&] { return h.find("Canvas/XmlErrorScreen") != nullptr; }, 600);
        EXPECT_TRUE(h.log().contains(LogLevel::Error, k.logged));
        expectNotPlayed(k.shown);
    }
}

}  // namespace
