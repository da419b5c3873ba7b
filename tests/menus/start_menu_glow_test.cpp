// The start menu's glow changes colour in steps, a few times a second, and the window sleeps
// between them: at every frame it looks as a glow eased every frame does, and a sleeping
// window shows, frame by frame, what a window that runs every frame shows.
#include "support/simulated_window.h"

#include <algorithm>
#include <cmath>

#include "components/animate_colors.h"
#include "platform/ads/ads.h"
#include "platform/ads/recording_ads.h"
#include "platform/audio/audio.h"
#include "platform/store/prefs.h"

using namespace zwtest;

namespace {

void load(zw::Engine& e) {
    zw::setAds(std::make_unique<zw::RecordingAds>());
    zw::setPrefs(nullptr);
    zw::setAudioOutput(nullptr);
    e.loadScene("ZW_StartMenu");
}

// 30 seconds: more than one round of every colour, long enough for the targets to drift apart
// were their changes late.
constexpr long long kFrames = 60 * 30;

TEST(StartMenuGlow, LooksAsAGlowEasedEveryFrameDoesAtEveryFrame) {
    Schedule input;
    WindowRun run(false, input);
    load(run.engine());
    zw::Image* image = nullptr;
    const Owlery::OWLAnimateColors* colors = nullptr;
    // The glow eased every frame, as it was before it moved in steps.
    zw::Color eased{};
    int target = 0;
    float countdown = 0;
    float worst = 0;  // the largest difference on the screen, in levels of 255
    long long worstAt = 0;
    run.runTo(kFrames, [&] {
        if (!image) {
            zw::GameObject* glow = run.engine().find("Canvas/Glow");
            ASSERT_TRUE(glow);
            image = glow->getComponent<zw::Image>();
            colors = glow->getComponent<Owlery::OWLAnimateColors>();
            ASSERT_TRUE(image && colors && colors->colorList.size() > 1);
            eased = colors->colorList[0];
        }
        const float dt = SimulatedWindow::kFrame;
        if (countdown <= 0) {
            countdown = colors->changeTime;
            target = (target + 1) % int(colors->colorList.size());
        } else {
            countdown -= dt;
        }
        eased = zw::lerp(eased, colors->colorList[size_t(target)], colors->changeSpeed * dt);
        // The glow is drawn at its alpha over what is below it: a colour difference shows that much.
        const zw::Color c = image->color;
        const float shown = std::max({std::fabs(c.r - eased.r), std::fabs(c.g - eased.g), std::fabs(c.b - eased.b)}) * c.a *
                                255 +
                            std::fabs(c.a - eased.a) * 255;
        if (shown > worst) worst = shown, worstAt = run.window().frame();
    });
    EXPECT_LE(worst, 1.5f) << "at frame " << worstAt << " (" << worstAt / 60.0 << " s)";
}

TEST(StartMenuGlow, ASleepingWindowShowsTheSameFramesAndSleepsBetweenTheSteps) {
    Schedule input;
    WindowRun awake(false, input);
    load(awake.engine());
    awake.runTo(kFrames);
    const long long slept = expectSameWhenSleeping(awake.seen, input, kFrames, load);
    // Between two steps the window sleeps but for the frame after a changed picture.
    EXPECT_GT(slept, kFrames / 4) << "slept through " << slept << " of " << kFrames << " frames";
}

}  // namespace
