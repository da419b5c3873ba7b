// A level played in a window that sleeps while nothing moves looks, frame by frame, as it does
// in a loop that runs every frame: right, wrong and timed-out answers, the follow-up's continue
// button, the ending. The window sleeps through the still stretches (a follow-up read at
// leisure, the ending's screen) and wakes for the frame in which the next thing is due.
#include "support/simulated_window.h"

#include "platform/ads/ads.h"
#include "platform/ads/recording_ads.h"
#include "platform/audio/audio.h"
#include "platform/store/prefs.h"
#include "quiz/game_controller.h"

using Owlery::OWLGameController;
using namespace zwtest;

namespace {

constexpr long long kFrames = 60 * 75;

void prepare() {
    zw::setAds(std::make_unique<zw::RecordingAds>());
    zw::setPrefs(nullptr);
    zw::setAudioOutput(nullptr);
}

OWLGameController* controller(zw::Engine& e) {
    zw::GameObject* gc = e.find("GameController");
    return gc ? gc->getComponent<OWLGameController>() : nullptr;
}

// The first question is answered right a second after it opens; the second wrong, then right
// two seconds later; the third runs out of time; the rest are answered right. A follow-up is
// read for three seconds before its continue button.
Seen playWithoutSleeping(Schedule& input) {
    WindowRun run(false, input);
    prepare();
    run.engine().loadScene("ZW_Game1");
    int asked = 0;
    long long openedAt = -1, continueAt = -1;
    auto tapAnswer = [&](OWLGameController& c, bool right) {
        const auto& answers = *(*c.questions)[size_t(c.currentQuestion)].answers;
        for (size_t i = 0; i < answers.size(); ++i)
            if (answers[i].isCorrect == right) {
                EXPECT_TRUE(run.tap("Canvas/Answer" + std::to_string(i)));
                return;
            }
    };
    run.runTo(kFrames, [&] {
        OWLGameController* c = controller(run.engine());
        const long long now = run.window().frame();
        if (now == 30) {
            EXPECT_TRUE(run.tap("StartScreen/ButtonStart"));
        }
        if (!c || c->isGameOver) return;
        if (c->askingQuestion && c->timerRunning) {
            if (openedAt < 0) openedAt = now;
            if (now == openedAt + 60 && asked != 2) tapAnswer(*c, asked != 1);
            if (now == openedAt + 180 && asked == 1) tapAnswer(*c, true);
        } else if (openedAt >= 0) {
            openedAt = -1;
            ++asked;
        }
        zw::GameObject* next = run.engine().find("Canvas/QuestionPanel/ButtonContinue");
        if (next && continueAt < 0) continueAt = now + 180;
        if (next && now == continueAt) {
            EXPECT_TRUE(run.tap("Canvas/QuestionPanel/ButtonContinue"));
        }
        if (!next) continueAt = -1;
    });
    EXPECT_EQ(asked, 10);
    EXPECT_TRUE(controller(run.engine()) && controller(run.engine())->isGameOver);
    return run.seen;
}

TEST(SleepingQuiz, ALevelLooksTheSameFrameByFrameWhenTheWindowSleepsWhileItIsStill) {
    Schedule input;
    const Seen awake = playWithoutSleeping(input);
    const long long slept = expectSameWhenSleeping(awake, input, kFrames, [](zw::Engine& e) {
        prepare();
        e.loadScene("ZW_Game1");
    });
    // The ending's screen and the follow-ups are still for seconds on end.
    EXPECT_GT(slept, kFrames / 5) << "slept through " << slept << " of " << kFrames << " frames";
}

}  // namespace
