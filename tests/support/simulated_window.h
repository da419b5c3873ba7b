#pragma once
// A window on a simulated clock, for the tests of sleeping while the game is still: frames of
// 1/60 s on a grid of frame numbers, input from a schedule of frame numbers, a picture recorded
// each frame by the real scene renderer (on a small software canvas) and drawn only when it
// differs from the last one, as the window does. With sleeping on, pace() skips the frames the
// game needs none of, up to the next frame that has input, and frameTime() hands them over as
// still time. Without it, every frame of the grid runs: the loop as it was before it slept.
//
// WindowRun plays a scene on it; a run without sleeping writes down the input a policy chose, a
// run with sleeping plays the same input back, and both note what the player sees after each
// frame they ran (picture()), so that a test can compare the two frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/backend.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/input_events.h"
#include "platform/main_loop.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"

namespace zwtest {

using Schedule = std::map<long long, std::vector<zw::InputEvent>>;
using Seen = std::map<long long, std::size_t>;  // what the player saw, by frame number

class SimulatedWindow final : public zw::Backend {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    SimulatedWindow(bool sleeps, const Schedule& input) : sleeps_(sleeps), input_(input), canvas_(180, 320) {}

    // The grid number of the frame that ran last (the first frame is 1).
    long long frame() const { return frame_; }
    long long skipped() const { return skippedTotal_; }
    // Frames after this one are not skipped over (the end of a run).
    void setHorizon(long long frame) { horizon_ = frame; }

    zw::FrameTime frameTime() override {
        zw::FrameTime t{kFrame, double(skip_) * kFrame};
        frame_ += skip_ + 1;
        skip_ = 0;
        return t;
    }
    bool sleepsWhenStill() const override { return sleeps_; }
    void pace(double stillFor) override {
        if (!sleeps_ || stillFor <= 0) return;
        // The frame in which something is due runs; the ones before it are slept through.
        long long frames = std::isinf(stillFor) ? std::numeric_limits<long long>::max() / 4
                                                : (long long)std::ceil(stillFor / kFrame - 1e-6);
        long long until = std::min(frame_ + frames, horizon_);
        if (auto next = input_.upper_bound(frame_); next != input_.end()) until = std::min(until, next->first);
        skip_ = std::max(0LL, until - frame_ - 1);
        skippedTotal_ += skip_;
    }
    bool pollEvents() override {
        if (auto it = input_.find(frame_); it != input_.end())
            for (const zw::InputEvent& e : it->second) zw::applyInputEvent(e);
        return true;
    }
    zw::ScreenMetrics screen() const override { return {}; }
    bool presentsFrames() const override { return true; }
    bool present(zw::Engine& engine) override {
        const std::uint64_t h = canvas_.sceneRenderer().record(engine, zw::Viewport::fit(180, 320)).hash();
        const bool changed = !shownOnce_ || h != shown_;
        shown_ = h;
        shownOnce_ = true;
        return changed;
    }
    bool saveScreenshot(zw::Engine&, const std::string&) override { return false; }
    bool openURL(const std::string&) override { return true; }

private:
    bool sleeps_;
    const Schedule& input_;
    zw::SoftwareCanvas canvas_;
    long long frame_ = 0;
    long long skip_ = 0;
    long long skippedTotal_ = 0;
    long long horizon_ = std::numeric_limits<long long>::max() / 2;
    std::uint64_t shown_ = 0;
    bool shownOnce_ = false;
};

// What the player sees, as a hash: the scene, the time scale, a shown interstitial, and for
// every object whether it is shown; for shown ones where their rectangle is, their labels'
// texts and colours, their images' sprites, colours and fills, and their widgets' states.
inline std::size_t picture(zw::Engine& engine) {
    std::size_t h = std::hash<std::string>{}(engine.sceneName());
    auto mix = [&](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    auto mixFloat = [&](float f) { mix(std::hash<float>{}(f)); };
    auto mixColor = [&](zw::Color c) { mixFloat(c.r), mixFloat(c.g), mixFloat(c.b), mixFloat(c.a); };
    mixFloat(engine.timeScale());
    mix(zw::ads().isInterstitialShowing());
    engine.forEachObject(
        [&](zw::GameObject& o) {
            mix(std::hash<std::string>{}(o.name));
            mix(o.activeInHierarchy());
            if (!o.activeInHierarchy()) return;
            if (o.hasRect()) {
                const zw::Rect r = o.worldRect();
                mixFloat(r.x), mixFloat(r.y), mixFloat(r.w), mixFloat(r.h);
            }
            mixFloat(o.rotation());
            for (auto& c : o.components()) {
                if (auto* t = zw::declaredAs<zw::Text>(c.get())) {
                    mix(std::hash<std::string>{}(t->text));
                    mixColor(t->color);
                } else if (auto* i = zw::declaredAs<zw::Image>(c.get())) {
                    mix(i->sprite ? std::hash<std::string>{}(i->sprite->file) : 0);
                    mixColor(i->color);
                    mixFloat(i->fillAmount);
                } else if (auto* s = zw::declaredAs<zw::Selectable>(c.get())) {
                    mix(s->interactable), mix(s->isSelected()), mix(s->hovered), mix(s->pressed);
                }
            }
        },
        true);
    return h;
}

// One scene played on a simulated window.
class WindowRun {
public:
    // With `sleeps` off the policy (if any) chooses the input and writes it into `input`; with it
    // on, `input` is played as it is.
    WindowRun(bool sleeps, Schedule& input) : input_(input), window_(sleeps, input), loop_(engine_, window_) {
        zw::Random::seed(1);
    }
    zw::Engine& engine() { return engine_; }
    SimulatedWindow& window() { return window_; }

    // A tap on the object at `path` in the two frames after the one that ran last.
    bool tap(const std::string& path) {
        auto p = zw::tapPointOf(engine_, path);
        if (!p) return false;
        const auto frames = zw::tapFrames(*p, false);
        input_[window_.frame() + 1] = frames[0];
        input_[window_.frame() + 2] = frames[1];
        return true;
    }

    // Runs until grid frame `last`, calling `after` after each frame that runs; what the player
    // sees after each is noted by frame number.
    void runTo(long long last, const std::function<void()>& after = {}) {
        window_.setHorizon(last);
        while (window_.frame() < last) {
            loop_.step();
            seen[window_.frame()] = picture(engine_);
            if (after) after();
        }
    }

    Seen seen;

private:
    zw::Engine engine_;  // first: what follows belongs to this context
    Schedule& input_;
    SimulatedWindow window_;
    zw::MainLoop loop_;
};

// Compares a run that slept with one that did not, on the same input: every frame the sleeping
// run ran looks as the same frame of the other, and the other showed no change in the frames
// the sleeping run slept through. Returns the frames slept through.
// The first difference is reported; what follows it would only repeat it.
inline long long expectSameAsWithoutSleeping(const Seen& awake, const Seen& asleep) {
    long long slept = 0;
    std::size_t last = 0;
    for (const auto& [frame, seen] : awake) {
        auto it = asleep.find(frame);
        if (it != asleep.end()) {
            if (it->second != seen) {
                ADD_FAILURE() << "frame " << frame << " (" << frame / 60.0 << " s) looks different";
                return slept;
            }
            last = seen;
        } else {
            ++slept;
            if (seen != last) {
                ADD_FAILURE() << "frame " << frame << " (" << frame / 60.0 << " s) changed while the loop slept";
                return slept;
            }
        }
    }
    EXPECT_EQ(asleep.size() + size_t(slept), awake.size());
    return slept;
}

// Plays `frames` frames of the scene that `load` loads into a sleeping window, on the input that a
// run without sleeping (`awake`) wrote into `input`, and compares the two as above. Returns the
// frames slept through.
inline long long expectSameWhenSleeping(const Seen& awake, Schedule& input, long long frames,
                                        const std::function<void(zw::Engine&)>& load) {
    EXPECT_EQ(awake.size(), std::size_t(frames));
    WindowRun run(true, input);
    load(run.engine());
    run.runTo(frames);
    return expectSameAsWithoutSleeping(awake, run.seen);
}

}  // namespace zwtest
