// The quiz's pause, reached by the back key (escape, the gamepad's B) and by the pause button in
// every state of a quiz scene: game time stands still behind a screen that covers everything,
// and its buttons go on, start again or leave.
#include "menus/pause_menu.h"
#include "platform/ui/ui_input.h"
#include "quiz_fixture.h"
#include "support/local_http_server.h"

using namespace quiztest;
using zw::Key;

namespace {

class QuizPause : public QuizTest {
protected:
    bool paused() { return h.find("QuizOverlays/PauseScreen") != nullptr; }
    // What a tap at the centre of that object would reach now.
    bool coveredByThePause(const std::string& path) {
        zw::GameObject* o = h.find(path);
        if (!o) return false;
        zw::layoutScene(h.engine());
        zw::GameObject* hit = zw::hitTest(h.engine(), zw::tapPoint(*o));
        return hit && hit->isChildOf(h.find("QuizOverlays")) && hit != h.find("QuizOverlays/PauseButton");
    }
    // Loads a quiz scene (a level or the wheel) and, when `started`, starts it up to its first question.
    bool loadQuiz(const std::string& scene, bool started) {
        if (!h.load(scene)) return false;
        h.frame();
        c = controller();
        if (!started) return true;
        return h.tap(scene == "ZW_Game1" ? "Canvas/StartScreen/ButtonStart" : "WheelScreen/ButtonStart") &&
               waitForQuestion();
    }
};

TEST_F(QuizPause, TheBackKeyAndThePauseButtonOpenThePauseInEveryStateAndTimeStandsStill) {
    struct Case {
        const char* scene;
        bool started;       // a question is open, its timer running
        const char* how;    // "Escape", "PadB" or the button
        const char* under;  // something the pause must cover
    };
    for (const Case& k :
         {Case{"ZW_Game1", false, "Escape", "Canvas/StartScreen/ButtonStart"},
          Case{"ZW_Game1", true, "PadB", "Canvas/Answer0"}, Case{"ZW_Game1", true, "button", "Canvas/QuestionPanel"},
          Case{"ZW_GameWheel", false, "Escape", "WheelScreen/ButtonStart"},
          Case{"ZW_GameWheel", true, "button", "Canvas/Answer0"}}) {
        SCOPED_TRACE(std::string(k.scene) + " " + k.how + (k.started ? " playing" : " waiting"));
        ASSERT_TRUE(loadQuiz(k.scene, k.started));
        if (k.started) h.seconds(1);
        if (std::string(k.how) == "button") {
            ASSERT_TRUE(h.tap("QuizOverlays/PauseButton"));
        } else {
            h.key(std::string(k.how) == "PadB" ? Key::PadB : Key::Escape);
        }
        ASSERT_TRUE(paused());
        const float left = c->timeLeft;
        const int question = c->currentQuestion;
        EXPECT_EQ(zw::Time::timeScale(), 0);
        EXPECT_TRUE(coveredByThePause(k.under));
        h.seconds(3);
        EXPECT_EQ(c->timeLeft, left);
        EXPECT_EQ(c->currentQuestion, question);
        // The back key closes it again and the clock goes on from where it stood.
        h.key(Key::Escape);
        EXPECT_FALSE(paused());
        EXPECT_EQ(zw::Time::timeScale(), 1);
        h.seconds(1);
        if (k.started) {
            EXPECT_LT(c->timeLeft, left);
        }
        EXPECT_FALSE(h.engine().quitRequested());
    }
}

// Another app or tab in front, a minimised window: the pause opens as the back key opens it and
// stays open when the game comes back, and the sound stands still only while it is away.
TEST_F(QuizPause, GoingOutOfSightOpensThePauseAndStopsTheSoundUntilItComesBack) {
    struct Case {
        const char* scene;
        bool started;
        bool pausedBefore;  // the player had opened the pause: going away must not close it
    };
    for (const Case& k : {Case{"ZW_Game1", false, false}, Case{"ZW_Game1", true, false}, Case{"ZW_GameWheel", true, false},
                          Case{"ZW_Game1", true, true}}) {
        SCOPED_TRACE(std::string(k.scene) + (k.started ? " playing" : " waiting") + (k.pausedBefore ? ", paused" : ""));
        ASSERT_TRUE(loadQuiz(k.scene, k.started));
        if (k.pausedBefore) {
            ASSERT_TRUE(h.tap("QuizOverlays/PauseButton"));
        }
        h.setHidden(true);
        h.frame();
        const float left = c->timeLeft;
        ASSERT_TRUE(paused());
        EXPECT_EQ(zw::Time::timeScale(), 0);
        EXPECT_TRUE(zw::recordingAudio()->paused);
        h.seconds(2);
        EXPECT_EQ(c->timeLeft, left);

        h.setHidden(false);
        h.frame();
        EXPECT_TRUE(paused()) << "the player comes back to the pause";
        EXPECT_FALSE(zw::recordingAudio()->paused);
        h.key(Key::Escape);
        EXPECT_FALSE(paused());
        EXPECT_EQ(zw::Time::timeScale(), 1);
    }

    // A window hidden and shown again between two frames, as a new window may be while it
    // opens, was never out of sight: the quiz goes on and so does the sound.
    h.setHidden(true);
    h.setHidden(false);
    h.frame();
    EXPECT_FALSE(paused());
    EXPECT_EQ(zw::Time::timeScale(), 1);
    EXPECT_FALSE(zw::recordingAudio()->paused);
}

TEST_F(QuizPause, ItsButtonsGoOnStartAgainOrLeaveWithTimeGoingAgain) {
    struct Case {
        const char* button;
        const char* scene;  // the scene afterwards
        int opened = 1;     // times the pause is asked to open before the button
    };
    for (const Case& k : {Case{"ButtonContinue", "ZW_Game1"}, Case{"ButtonContinue", "ZW_Game1", 2},
                          Case{"ButtonRestart", "ZW_Game1"}, Case{"ButtonMenu", "ZW_LevelSelect"}}) {
        SCOPED_TRACE(std::string(k.button) + " after opening " + std::to_string(k.opened));
        ASSERT_TRUE(h.load("ZW_Game1"));
        h.frame();
        c = controller();
        ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
        ASSERT_TRUE(waitForQuestion());
        auto* first = c;
        ASSERT_TRUE(h.tap("QuizOverlays/PauseButton"));
        for (int i = 1; i < k.opened; ++i) zw::sendMessage(*h.find("QuizOverlays"), "Open");
        ASSERT_TRUE(h.tap(std::string("QuizOverlays/PauseScreen/") + k.button));
        EXPECT_EQ(zw::Time::timeScale(), 1);
        EXPECT_EQ(h.engine().sceneName(), k.scene);
        EXPECT_FALSE(paused());
        if (std::string(k.button) == "ButtonContinue") {
            EXPECT_EQ(controller(), first);
            EXPECT_FALSE(c->isPaused);
            const float left = c->timeLeft;
            h.seconds(1);
            EXPECT_LT(c->timeLeft, left);
        } else if (std::string(k.button) == "ButtonRestart") {
            EXPECT_NE(controller(), first);  // a fresh scene, on its start screen
            EXPECT_TRUE(h.find("Canvas/StartScreen"));
        }
    }
}

TEST_F(QuizPause, KeysWorkThePauseScreenAndGiveTheAnswersBackAfterIt) {
    ASSERT_TRUE(h.load("ZW_Game1"));
    h.frame();
    c = controller();
    ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
    ASSERT_TRUE(waitForQuestion());
    // Opened with a finger, it leaves the focus alone; the first key press lands on its buttons,
    // not on the answers under it.
    ASSERT_TRUE(h.touch("QuizOverlays/PauseButton"));
    EXPECT_EQ(zw::EventSystem::current()->currentSelectedGameObject(), nullptr);
    h.key(Key::Down);
    ASSERT_TRUE(zw::EventSystem::current()->currentSelectedGameObject());
    EXPECT_TRUE(zw::EventSystem::current()->currentSelectedGameObject()->isChildOf(h.find("QuizOverlays/PauseScreen")));
    h.key(Key::Escape);
    ASSERT_FALSE(paused());

    h.key(Key::Down);  // keyboard play: the first answer is selected
    zw::GameObject* before = zw::EventSystem::current()->currentSelectedGameObject();
    ASSERT_TRUE(before && before->name.rfind("Answer", 0) == 0);
    h.key(Key::Escape);
    EXPECT_EQ(zw::EventSystem::current()->currentSelectedGameObject(), h.find("QuizOverlays/PauseScreen/ButtonContinue"));
    // While it shows, the keys stay on its buttons; none reaches the answers below.
    for (Key k : {Key::Down, Key::Down, Key::Down, Key::Up}) {
        h.key(k);
        zw::GameObject* now = zw::EventSystem::current()->currentSelectedGameObject();
        ASSERT_TRUE(now);
        EXPECT_TRUE(now->isChildOf(h.find("QuizOverlays/PauseScreen"))) << now->path();
    }
    h.key(Key::Up);
    h.key(Key::Return);  // 繼續
    EXPECT_FALSE(paused());
    EXPECT_EQ(zw::EventSystem::current()->currentSelectedGameObject(), before);
}

// Opened by the back key, or in any way while the player plays by keys, the pause starts on 繼續.
TEST_F(QuizPause, TheBackKeyOrKeyboardPlayPutsTheSelectionOnContinue) {
    struct Case {
        const char* how;  // "back key", "button" (pressed as the submit key presses it) or "away"
        bool playingByKeys;
    };
    for (const Case& k : {Case{"back key", false}, Case{"button", true}, Case{"away", true}}) {
        SCOPED_TRACE(std::string(k.how) + (k.playingByKeys ? ", playing by keys" : ", playing by touch"));
        ASSERT_TRUE(loadQuiz("ZW_Game1", true));
        if (k.playingByKeys) h.key(Key::Down);
        const std::string how = k.how;
        if (how == "back key") {
            h.key(Key::Escape);
        } else if (how == "button") {
            h.find("QuizOverlays/PauseButton")->getComponent<zw::Button>()->Press();
        } else {
            h.setHidden(true);
            h.frame();
            h.setHidden(false);
            h.frame();
        }
        ASSERT_TRUE(paused());
        EXPECT_EQ(zw::EventSystem::current()->currentSelectedGameObject(),
                  h.find("QuizOverlays/PauseScreen/ButtonContinue"));
        h.key(Key::Escape);
        EXPECT_FALSE(paused());
    }
}

TEST_F(QuizPause, WhileAWebListLoadsTheBackKeyOpensThePauseAndItsMenuButtonLeaves) {
    testsupport::LocalHttpServer server(
        std::map<std::string, std::string>{{"/list.xml", testsupport::LocalHttpServer::kHang}});
    h.engine().overrides.push_back({"", "OWLGameController", "xmlWebAddress", server.url("/list.xml")});
    ASSERT_TRUE(h.load("ZW_Game1"));
    h.frame();
    c = controller();
    ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
    h.seconds(0.5);
    ASSERT_FALSE(c->askingQuestion);  // still waiting for the list
    h.key(Key::Escape);
    ASSERT_TRUE(paused());
    EXPECT_EQ(zw::Time::timeScale(), 0);
    h.engine().overrides.clear();
    ASSERT_TRUE(h.tap("QuizOverlays/PauseScreen/ButtonMenu"));
    EXPECT_EQ(h.engine().sceneName(), "ZW_LevelSelect");
    EXPECT_EQ(zw::Time::timeScale(), 1);
}

}  // namespace
