// The easy matching scene played in a window that sleeps while nothing moves looks, frame by
// frame, as it does in a loop that runs every frame: a wrong pair, right pairs, the next boards,
// a pause of a few seconds with the clock stopped, the victory and its screen. The window sleeps
// through the pause and the ending.
#include "support/simulated_window.h"

#include "matching/game_controller.h"
#include "platform/ads/ads.h"
#include "platform/ads/recording_ads.h"
#include "platform/audio/audio.h"
#include "platform/store/prefs.h"

using Elkwood::ELKGameController;
using namespace zwtest;

namespace {

constexpr long long kFrames = 60 * 50;
const char* const kScene = "ZW_GameImageImageE";

void prepare() {
    zw::setAds(std::make_unique<zw::RecordingAds>());
    zw::setPrefs(nullptr);
    zw::setAudioOutput(nullptr);
}

// A tap every half second: the first two cards are a wrong pair, then every pair is picked
// right, the second card first. After four picks the game is paused for three seconds.
Seen playWithoutSleeping(Schedule& input) {
    WindowRun run(false, input);
    prepare();
    run.engine().loadScene(kScene);
    std::vector<std::string> taps;
    int picks = 0;
    bool paused = false;
    long long resumeAt = -1;
    run.runTo(kFrames, [&] {
        const long long now = run.window().frame();
        // Found among hidden objects too: a pause hides the controller's object.
        auto all = run.engine().findComponents<ELKGameController>(true);
        ELKGameController* c = all.empty() ? nullptr : all.front();
        if (!c || c->isGameOver || now % 30 != 0) return;
        if (resumeAt >= 0) {
            if (now >= resumeAt) {
                EXPECT_TRUE(run.tap("Canvas/PauseCanvas/Panel/Resume"));
                resumeAt = -1;
            }
            return;
        }
        if (picks == 4 && !paused) {
            EXPECT_TRUE(run.tap("Canvas/TopBar/PauseButton"));
            paused = true;
            resumeAt = now + 180;
            return;
        }
        if (taps.empty()) {
            zw::GameObject* second = run.engine().find("Canvas/SecondGroup");
            zw::GameObject* first = run.engine().find("Canvas/FirstGroup");
            if (!second || !first) return;
            std::vector<std::string> open;
            for (zw::GameObject* card : second->children())
                if (auto* b = card->getComponent<zw::Button>(); card->activeSelf() && b && b->interactable)
                    open.push_back(card->name);
            if (open.empty()) return;  // the next board comes half a second after the last match
            if (picks == 0 && open.size() > 1) taps = {"Canvas/SecondGroup/" + open[0], "Canvas/FirstGroup/" + open[1]};
            else taps = {"Canvas/SecondGroup/" + open[0], "Canvas/FirstGroup/" + open[0]};
            ++picks;
        }
        EXPECT_TRUE(run.tap(taps.front()));
        taps.erase(taps.begin());
    });
    auto* c = run.engine().findComponent<ELKGameController>();
    EXPECT_TRUE(c && c->isGameOver);
    EXPECT_TRUE(paused);
    EXPECT_TRUE(run.engine().find("Canvas/VictoryCanvas"));
    return run.seen;
}

TEST(SleepingMatching, TheEasySceneLooksTheSameFrameByFrameWhenTheWindowSleepsWhileItIsStill) {
    Schedule input;
    const Seen awake = playWithoutSleeping(input);
    const long long slept = expectSameWhenSleeping(awake, input, kFrames, [](zw::Engine& e) {
        prepare();
        e.loadScene(kScene);
    });
    // The pause and the victory screen are still for seconds on end.
    EXPECT_GT(slept, kFrames / 5) << "slept through " << slept << " of " << kFrames << " frames";
}

}  // namespace
