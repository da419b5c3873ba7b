// The question progress strip of a level: as many whole tabs as fit across the screen, the
// current question's in the middle, none cut at an edge; a cue at an end while tabs lie beyond it.
#include <gtest/gtest.h>

#include "platform/ads/recording_ads.h"
#include "platform/audio/audio.h"
#include "platform/headless/harness.h"
#include "platform/store/prefs.h"
#include "platform/ui/widgets.h"
#include "quiz/game_controller.h"

namespace zw {
namespace {

TEST(ProgressStrip, ShowsWholeTabsOnlyAndCuesThoseBeyond) {
    struct Case {
        const char* screen;
        ScreenMetrics metrics;
        int tabs;  // in the window
    };
    for (const Case& k : {Case{"360x640", {360, 640, {}, true}, 11}, Case{"820x1180", {820, 1180, {}, true}, 15}}) {
        SCOPED_TRACE(k.screen);
        Harness h;
        setAds(std::make_unique<RecordingAds>());
        setPrefs(nullptr);
        setAudioOutput(nullptr);
        h.backend().setScreen(k.metrics);
        ASSERT_TRUE(h.load("ZW_Game1"));
        h.seconds(1);
        auto* c = h.engine().findWithTag("GameController")->getComponent<Owlery::OWLGameController>();
        ASSERT_TRUE(h.touch("Canvas/StartScreen/ButtonStart"));
        GameObject* window = h.find("Canvas/ProgressStrip/Window");
        ASSERT_TRUE(window);

        // After the question's tab has glided to the middle: every tab wholly in the window or
        // wholly out of it, and which ends have tabs beyond them.
        auto look = [&](int question, bool before, bool after) {
            SCOPED_TRACE(question);
            ASSERT_TRUE(h.runUntil([&] { return c->askingQuestion && c->timerRunning; }, 20));
            ASSERT_EQ(c->questionLimitCount, question);
            h.seconds(1);
            layoutScene(h.engine());
            const Rect view = window->worldRect();
            EXPECT_NEAR(view.w, k.tabs * c->progressTabSize, 0.01f);
            int inside = 0;
            for (GameObject* tab : window->find("ProgressObject")->children()) {
                if (!tab->activeSelf()) continue;
                const Rect r = tab->worldRect();
                const bool in = r.x >= view.x - 0.5f && r.x + r.w <= view.x + view.w + 0.5f;
                const bool out = r.x + r.w <= view.x + 0.5f || r.x >= view.x + view.w - 0.5f;
                EXPECT_TRUE(in || out) << tab->name << " is cut at the window's edge";
                inside += in;
                if (tab->name == "Tab" + std::to_string(question)) EXPECT_NEAR(r.center().x, view.center().x, 0.5f);
            }
            EXPECT_EQ(inside, std::min(10, question + k.tabs / 2) - std::max(1, question - k.tabs / 2) + 1);
            EXPECT_EQ(h.find("Canvas/ProgressStrip/MoreBefore") != nullptr, before);
            EXPECT_EQ(h.find("Canvas/ProgressStrip/MoreAfter") != nullptr, after);
        };
        auto next = [&] {
            for (size_t i = 0; i < c->answerObjects.size(); ++i) {
                const auto& answers = *(*c->questions)[size_t(c->currentQuestion)].answers;
                if (i < answers.size() && answers[i].isCorrect) {
                    ASSERT_TRUE(h.touch("Canvas/Answer" + std::to_string(i)));
                    break;
                }
            }
            h.seconds(1);
            if (h.find("Canvas/QuestionPanel/ButtonContinue")) h.touch("Canvas/QuestionPanel/ButtonContinue");
        };
        look(1, false, true);
        while (c->questionLimitCount < 7 && !c->isGameOver) {
            next();
            ASSERT_TRUE(h.runUntil([&] { return c->askingQuestion && c->timerRunning; }, 20));
        }
        look(7, k.tabs / 2 < 6, k.tabs / 2 < 3);
    }
}

}  // namespace
}  // namespace zw
