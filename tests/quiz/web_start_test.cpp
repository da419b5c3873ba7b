// The start sequence with a question list from a web address: fetch, cache across Restart,
// and the error screen, against a local HTTP server.

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "platform/core/assets.h"
#include "platform/web/web_request.h"
#include "quiz/xml_reader.h"
#include "quiz_fixture.h"
#include "support/local_http_server.h"

using namespace quiztest;
using zw::LogLevel;

namespace {

// One canned reply at the list's address, counting the fetches.
struct ListServer : testsupport::LocalHttpServer {
    explicit ListServer(const std::string& reply) : LocalHttpServer({{"/list.xml", reply}}) {}
    std::string url() const { return LocalHttpServer::url("/list.xml"); }
};

std::string http(const std::string& status, const std::string& body) {
    return testsupport::response("HTTP/1.1 " + status, body);
}

using testsupport::closedPort;

const std::string kList =
    "<quiz><record><Question>web one</Question><Bonus>10</Bonus><Time>10</Time><Answers><Answer c=\"True\">y</Answer>"
    "<Answer c=\"False\">n</Answer></Answers></record><record><Question>web two</Question><Bonus>20</Bonus><Time>10</Time>"
    "<Answers><Answer c=\"True\">y</Answer></Answers></record></quiz>";

class WebStart : public QuizTest {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zw_quiz_web_" + std::to_string(::getpid()));
    void SetUp() override {
        QuizTest::SetUp();
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            unsetenv(v);
        testsupport::quickNameLookups();
    }
    void TearDown() override {
        zw::setAssetDir("");
        std::filesystem::remove_all(dir);
        QuizTest::TearDown();
    }
    bool fetched() {
        h.frame();  // the set-up step, which hides the error screen
        return h.runUntil([&] { return c->askingQuestion || h.find("Canvas/XmlErrorScreen"); }, 8);
    }
    // Frames until pred holds, in real time as well: a transfer's time limit runs on the clock.
    // Returns the seconds it took, or nothing when `seconds` passed first.
    std::optional<double> frameUntil(const std::function<bool()>& pred, double seconds) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        while (!pred()) {
            if (Clock::now() - start > std::chrono::duration<double>(seconds)) return std::nullopt;
            h.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    bool waiting() { return h.find("Canvas/QuestionPanel/Loading") != nullptr; }
};

TEST_F(WebStart, TheFetchedListIsCachedForTheRunAndRestartFetchesNothing) {
    ListServer server(http("200 OK", kList));
    // The scene's own list is empty, so the limit is clamped to 0 before the fetch: no tabs.
    Json fields = {{"xmlWebAddress", server.url()}, {"questionLimit", 3}, {"sortQuestions", false}};
    // Restart loads the scene by name from the asset folder: a folder holding just this scene.
    Json s = scene(fields);
    for (auto& o : s["objects"])
        if (o["name"] == "GameController")
            for (auto& comp : o["components"])
                for (const char* k :
                     {"animationShow", "animationHide", "animationCorrect", "animationWrong", "animationQuestion",
                      "soundQuestion", "soundCorrect", "soundWrong", "soundTimeUp", "soundGameOver", "soundVictory"})
                    comp.erase(k);
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes/WebQuiz.json") << s.dump();
    std::ofstream(dir / "scenes/Menu.json") << R"({"objects": []})";
    zw::setAssetDir(dir.string());
    // The template tab and the question panel's animation name assets; without them the scene still loads.
    ASSERT_TRUE(h.load("WebQuiz"));
    c = controller();
    ASSERT_TRUE(fetched());
    EXPECT_EQ(server.served(), 1);
    EXPECT_EQ(c->questionLimit, 0);
    EXPECT_EQ(h.find("Canvas/ProgressObject")->childCount(), 1);
    ASSERT_EQ(c->questions->size(), 2u);
    EXPECT_EQ(c->questions, OWLGameController::questionsFromWeb(c->xmlWebAddress));
    EXPECT_EQ(text("Canvas/QuestionPanel/Text"), "web one");
    auto cached = OWLGameController::questionsFromWeb(c->xmlWebAddress);

    c->Restart();
    h.frame();
    c = controller();
    ASSERT_TRUE(c);
    ASSERT_TRUE(waitForQuestion());
    EXPECT_EQ(server.served(), 1);
    EXPECT_EQ(c->questions, cached);

    c->MainMenu();
    h.frame();
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "Scene 'ZW_StartMenu' couldn't be loaded"));  // no such file here
    EXPECT_EQ(h.engine().sceneName(), "WebQuiz");
    c->mainMenuLevelName = "Menu";
    c->MainMenu();
    h.frame();
    EXPECT_EQ(h.engine().sceneName(), "Menu");
}

TEST_F(WebStart, FetchErrorsAreLoggedAndShownAndNothingIsAsked) {
    ListServer notFound(http("404 Not Found", ""));
    ListServer notXml(http("200 OK", "<quiz><record>"));
    ListServer badBonus(http("200 OK", "<quiz><record><Bonus>1.5</Bonus></record></quiz>"));
    // An error page that happens to be well-formed: it reads as a list without questions.
    ListServer notFoundPage(http("404 Not Found", "<html><body><h1>Not Found</h1></body></html>"));
    struct Case {
        std::string url;
        std::string shown;  // appended to the screen's "Error: "
        std::string logged;
    };
    const Case cases[] = {
        {notFound.url(), "Question list can't be found (404)", "404"},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/list.xml", "Question list can't be found", "Failed"},
        // A list that came but cannot be read: without the screen the player would wait for ever.
        {notXml.url(), "Question list can't be read", "could not be read"},
        {badBonus.url(), "Question list can't be read", "could not be read"},
        {notFoundPage.url(), "Question list can't be found (404)", "404"},
        {"http://zw-quiz-list.invalid/list.xml", "Internet connection problem", "Host Not Found"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.url);
        h.log().clear();
        // The name lookup and the connection run on the real clock: the transfer's own limit and
        // the wait for the error screen leave room for a loaded machine, so that the outcome is
        // the one of the case; then a second more, in which nothing may follow.
        load({{"xmlWebAddress", k.url}, {"xmlLoadTimeout", 60}, {"questions", Json::array({question("local", 10)})}});
        ASSERT_TRUE(frameUntil([&] { return h.find("Canvas/XmlErrorScreen") != nullptr; }, 90));
        h.seconds(1);
        EXPECT_TRUE(h.log().contains(LogLevel::Error, k.logged));
        EXPECT_FALSE(c->askingQuestion);
        // The player stays on the error screen: no victory over it, and no ad.
        EXPECT_FALSE(c->isGameOver);
        EXPECT_FALSE(h.find("Canvas/VictoryScreen"));
        EXPECT_EQ(ads->count("showInterstitial"), 0);
        EXPECT_TRUE(OWLGameController::questionsFromWeb(k.url)->empty());
        ASSERT_TRUE(h.find("Canvas/XmlErrorScreen"));
        EXPECT_EQ(text("Canvas/XmlErrorScreen/Text"), "Error: " + k.shown);
    }
}

TEST_F(WebStart, AListThatTricklesOrStallsShowsTheWaitThenTheErrorWithinTheTimeLimit) {
    using testsupport::LocalHttpServer;
    ListServer trickling(LocalHttpServer::trickle(http("200 OK", kList)));
    ListServer stalling(LocalHttpServer::stallAfterHeaders(http("200 OK", kList)));
    for (const ListServer* server : {&trickling, &stalling}) {
        SCOPED_TRACE(server == &trickling ? "trickle" : "stall");
        h.log().clear();
        load({{"xmlWebAddress", server->url()}, {"xmlLoadTimeout", 1}});
        // The question card says that the list is coming; nothing is asked meanwhile.
        h.frames(30);
        EXPECT_TRUE(waiting());
        EXPECT_FALSE(c->askingQuestion);
        std::optional<double> took = frameUntil([&] { return h.find("Canvas/XmlErrorScreen") != nullptr; }, 6);
        ASSERT_TRUE(took);
        EXPECT_GT(*took, 0.5);
        EXPECT_LT(*took, 3.0);  // one second of limit, and room for a loaded machine
        EXPECT_FALSE(waiting());
        EXPECT_EQ(text("Canvas/XmlErrorScreen/Text"), "Error: Question list can't be found");
        EXPECT_TRUE(h.log().contains(LogLevel::Error, "Failed to fetch"));
        EXPECT_FALSE(c->askingQuestion);
        EXPECT_EQ(zw::WebRequest::pendingCount(), 0u);
    }
}

TEST_F(WebStart, TheTimeLimitIsTheControllersSettingWhenAboveZeroElseTwentySeconds) {
    load({{"questions", Json::array({question("q", 10)})}});
    for (auto [setting, limit] : {std::pair{3.0f, 3.0f}, {0.5f, 0.5f}, {0.0f, 20.0f}, {-1.0f, 20.0f}}) {
        c->xmlLoadTimeout = setting;
        EXPECT_EQ(c->xmlLoadTimeLimit(), limit) << setting;
    }
}

TEST_F(WebStart, LeavingDuringTheWaitEndsTheFetch) {
    // The level layout: the back key opens the pause over the waiting card, and the fetch goes
    // on; the pause's menu button leaves, and the fetch ends with the scene.
    {
        ListServer hanging(testsupport::LocalHttpServer::kHang);
        h.engine().overrides.push_back({"", "OWLGameController", "xmlWebAddress", hanging.url()});
        ASSERT_TRUE(h.load("ZW_Game1"));
        h.engine().overrides.clear();
        h.frame();
        c = controller();
        ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
        ASSERT_TRUE(frameUntil([&] { return waiting() && zw::WebRequest::pendingCount() == 1; }, 2));
        h.key(zw::Key::Escape);
        ASSERT_TRUE(h.find("QuizOverlays/PauseScreen"));
        h.frames(10);
        EXPECT_EQ(zw::WebRequest::pendingCount(), 1u);
        ASSERT_TRUE(h.tap("QuizOverlays/PauseScreen/ButtonMenu"));
        EXPECT_EQ(h.engine().sceneName(), "ZW_LevelSelect");
        EXPECT_EQ(zw::WebRequest::pendingCount(), 0u);
        // The server sees the connection go: nothing keeps fetching behind the menu.
        EXPECT_TRUE(frameUntil([&] { return hanging.clientsGone() == 1; }, 3));
    }
    // The waiting card's own menu button does the same.
    ListServer hanging(testsupport::LocalHttpServer::kHang);
    load({{"xmlWebAddress", hanging.url()}, {"xmlLoadTimeout", 0}, {"mainMenuLevelName", "ZW_StartMenu"}});
    ASSERT_TRUE(frameUntil([&] { return waiting() && zw::WebRequest::pendingCount() == 1; }, 2));
    ASSERT_TRUE(h.tap("Canvas/QuestionPanel/Loading/ButtonMenu"));
    EXPECT_EQ(h.engine().sceneName(), "ZW_StartMenu");
    EXPECT_EQ(zw::WebRequest::pendingCount(), 0u);
    EXPECT_TRUE(frameUntil([&] { return hanging.clientsGone() == 1; }, 3));
}

TEST_F(WebStart, AClosedPortWhoseNumberHolds404GetsTheConnectionMessage) {
    const int port = closedPort(40404);
    if (port != 40404) GTEST_SKIP() << "port 40404 is in use on this machine";
    load({{"xmlWebAddress", "http://127.0.0.1:40404/list.xml"}, {"questions", Json::array({question("local", 10)})}});
    ASSERT_TRUE(h.runUntil([&] { return h.find("Canvas/XmlErrorScreen") != nullptr; }, 8));
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "40404"));
    EXPECT_EQ(text("Canvas/XmlErrorScreen/Text"), "Error: Question list can't be found");
}

TEST_F(WebStart, ErrorScreenMessageIsTheFirstThatApplies) {
    const std::pair<std::string, std::string> cases[] = {
        {"HTTP/1.1 404 Not Found", "Question list can't be found (404)"},
        {"HTTP/2 404", "Question list can't be found (404)"},
        {"HTTP/1.1 404 Not Found (Host Not Found)", "Question list can't be found (404)"},
        {"Failed to fetch: 404.", "Question list can't be found (404)"},
        // 404 inside a longer number or a host name is no status.
        {"Failed to connect: Couldn't connect to server (Failed to connect to 127.0.0.1 port 40404 after 0 ms)",
         "Question list can't be found"},
        {"Failed to connect: Couldn't connect to server (Failed to connect to 127.0.0.1 port 14049)",
         "Question list can't be found"},
        {"Host Not Found: 404.example", "Internet connection problem"},
        {"Host Not Found: quiz-404.example", "Internet connection problem"},
        {"Host Not Found: www.404", "Internet connection problem"},
        {"Host Not Found: quiz404.example", "Internet connection problem"},
        {"Host Not Found: quiz.example", "Internet connection problem"},
        {"Failed to connect: refused (Host Not Found)", "Internet connection problem"},
        {"Failed to fetch: time-out", "Question list can't be found"},
        {"HTTP/1.1 500 Internal Server Error", "HTTP/1.1 500 Internal Server Error"},
    };
    for (auto& [error, message] : cases) EXPECT_EQ(Owlery::xmlLoadErrorMessage(error), message) << error;
}

}  // namespace

TEST_F(WebStart, EachWebAddressHasAListOfItsOwnFetchedOnceInTheRun) {
    // Two level lists, each at an address of its own, played one after the other in one run.
    auto read = [](const char* file) {
        std::ifstream in(zw::assetPath(file), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    ListServer first(http("200 OK", read("questions/ZW_Game1.xml")));
    ListServer second(http("200 OK", read("questions/ZW_Game2.xml")));
    auto textsOf = [](const char* file) {
        std::set<std::string> texts;
        const zw::ListRef<Owlery::Types::Question> list = Owlery::readQuestionXmlFile(file);
        for (const auto& q : *list) texts.insert(q.question);
        return texts;
    };
    const std::set<std::string> firstTexts = textsOf("questions/ZW_Game1.xml");
    const std::set<std::string> secondTexts = textsOf("questions/ZW_Game2.xml");

    const struct {
        const ListServer& server;
        const std::set<std::string>& texts;
        int fetches;  // by this address's server, after the scene has started
    } plays[] = {{second, secondTexts, 1}, {first, firstTexts, 1}, {second, secondTexts, 1}};
    for (const auto& play : plays) {
        SCOPED_TRACE(play.server.url());
        load({{"xmlWebAddress", play.server.url()}});
        ASSERT_TRUE(fetched());
        ASSERT_TRUE(waitForQuestion());
        EXPECT_EQ(play.texts.count(current().question), 1u) << current().question;
        EXPECT_EQ(play.server.served(), play.fetches);
    }
}
