// How long the game is still after a frame (what a sleeping window may sleep through), and the
// clocks across a sleep: every kind of wait, delayed calls, fixed steps and time-scale changes
// come out in the same frames as in a loop that never sleeps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <tuple>

#include "platform/core/scene_loader.h"
#include "platform/headless/harness.h"
#include "platform/main_loop.h"
#include "support/simulated_window.h"

using namespace zw;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// A component with a per-frame step that says whether it needs frames.
class Mover : public Component {
public:
    bool moving = true;
    int bumps = 0;
    static void describe(TypeBuilder<Mover>& b) { b.field("moving", &Mover::moving).op("Bump", &Mover::Bump); }
    void Update() override {}
    void Bump() { ++bumps; }
    bool needsFrames() const override { return moving; }
};
const Registration<Mover> regMover{"Mover"};

// A component with an Update of its own and nothing said about frames.
class Ticker : public Component {
public:
    static void describe(TypeBuilder<Ticker>&) {}
    void Update() override {}
};
const Registration<Ticker> regTicker{"Ticker"};

// Writes into its label as its sequence goes through every kind of wait, a delayed call and
// changes of the time scale.
class Clockwork : public Component {
public:
    Text* label = nullptr;
    static void describe(TypeBuilder<Clockwork>& b) {
        b.field("label", &Clockwork::label).op("Run", &Clockwork::Run).op("Called", &Clockwork::Called);
    }
    // When, on the clocks (the count of frames run is not one: a sleeping loop runs fewer).
    void note(const std::string& what) {
        char at[64];
        std::snprintf(at, sizeof at, "@%.4f/%.4f ", engine().time(), engine().realtimeSinceStartup());
        label->text += what + at;
    }
    void Called() { note("invoked"); }
    Task Run() {
        co_await WaitSeconds(0.5);
        note("scaled");
        co_await WaitRealSeconds(0.75);
        note("real");
        Invoke("Called", 1.2f);
        co_await WaitSeconds(2);
        for (int i = 0; i < 3; ++i) co_await NextFixedStep();
        note("fixed");
        Time::setTimeScale(0.5f);
        co_await WaitSeconds(1);  // two seconds of real time
        note("half");
        Time::setTimeScale(0);
        co_await WaitRealSeconds(1.5);  // scaled time stands
        note("stopped");
        Time::setTimeScale(1);
        co_await NextFrame();
        note("frame");
        const double until = engine().time() + 0.3;
        co_await WaitUntil([&engine = engine(), until] { return engine.time() >= until; });
        note("until");
    }
};
const Registration<Clockwork> regClockwork{"Clockwork"};

const char* kClockScene = R"({"objects": [{"name": "Canvas", "rect": {"size": [720, 1280]}, "children": [
  {"name": "Label", "rect": {"size": [700, 300]}, "components": [{"type": "Text"}, {"type": "Clockwork", "label": "@Canvas/Label"}]}]}]})";

struct Case {
    const char* name;
    std::function<void(Harness&, Component&)> set;
    // The scaled and real clock values at which something is due, from those at the set-up
    // (NaN: every frame, or never when `never` is set).
    double scaledIn = NAN, realIn = NAN;
    bool never = false;
};

TEST(StillTime, AfterAQuietFrameItLastsUntilTheFirstTimedWaitOrCallIsDue) {
    const Case cases[] = {
        {"nothing waits", [](Harness&, Component&) {}, NAN, NAN, true},
        {"a scaled wait", [](Harness&, Component& c) { c.StartCoroutine([]() -> Task { co_await WaitSeconds(2); }()); }, 2},
        {"a scaled wait at half speed",
         [](Harness& h, Component& c) {
             h.engine().setTimeScale(0.5f);
             c.StartCoroutine([]() -> Task { co_await WaitSeconds(2); }());
         },
         2},
        {"a scaled wait with time stopped",
         [](Harness& h, Component& c) {
             h.engine().setTimeScale(0);
             c.StartCoroutine([]() -> Task { co_await WaitSeconds(2); }());
         },
         NAN, NAN, true},
        {"a real wait with time stopped",
         [](Harness& h, Component& c) {
             h.engine().setTimeScale(0);
             c.StartCoroutine([]() -> Task { co_await WaitRealSeconds(1.5); }());
         },
         NAN, 1.5},
        {"the earlier of two waits",
         [](Harness&, Component& c) {
             c.StartCoroutine([]() -> Task { co_await WaitSeconds(3); }());
             c.StartCoroutine([]() -> Task { co_await WaitRealSeconds(1); }());
         },
         NAN, 1},
        {"a delayed call", [](Harness&, Component& c) { c.Invoke("Bump", 1.25f); }, 1.25},
        {"a wait for the next frame",
         [](Harness&, Component& c) {
             c.StartCoroutine([]() -> Task {
                 for (;;) co_await NextFrame();
             }());
         }},
        {"a wait for fixed steps",
         [](Harness&, Component& c) {
             c.StartCoroutine([]() -> Task {
                 for (;;) co_await NextFixedStep();
             }());
         }},
        {"a wait on a condition",
         [](Harness&, Component& c) { c.StartCoroutine([]() -> Task { co_await WaitUntil([] { return false; }); }()); }},
        {"a component that moves", [](Harness&, Component& c) { c.gameObject()->addComponent<Mover>(); }},
        {"a component at rest", [](Harness&, Component& c) { c.gameObject()->addComponent<Mover>()->moving = false; }, NAN,
         NAN, true},
        {"an Update that says nothing", [](Harness&, Component& c) { c.gameObject()->addComponent<Ticker>(); }},
        {"a service at work", [](Harness& h, Component&) { h.engine().frameHooks().add([] {}); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Harness h;
        h.loadText(R"({"objects": [{"name": "Holder", "components": [{"type": "Mover", "moving": false}]}]})");
        h.frames(2);
        Component& holder = *h.find("Holder")->components().front();
        const double scaled0 = h.engine().time(), real0 = h.engine().realtimeSinceStartup();
        k.set(h, holder);
        h.frames(3);  // the frames in which something started are busy; the last one is quiet
        const Engine& e = h.engine();
        double expected = 0;
        if (k.never) expected = kNever;
        else if (!std::isnan(k.scaledIn)) expected = (scaled0 + k.scaledIn - e.time()) / e.timeScale();
        else if (!std::isnan(k.realIn)) expected = real0 + k.realIn - e.realtimeSinceStartup();
        if (std::isinf(expected)) EXPECT_EQ(e.stillFor(), kNever);
        else EXPECT_NEAR(e.stillFor(), expected, 1e-6);
    }
}

TEST(StillTime, AFrameWithInputOrAStartIsBusyAndTheNextQuietOneIsNot) {
    Harness h;
    h.loadText(R"({"objects": [{"name": "Holder"}]})");
    h.frame();
    EXPECT_EQ(h.engine().stillFor(), kNever);
    h.moveMouse({10, 10});
    h.frame();
    EXPECT_EQ(h.engine().stillFor(), 0);  // whatever reacts to input gets the next frame
    h.frame();
    EXPECT_EQ(h.engine().stillFor(), kNever);
    h.find("Holder")->addComponent<Mover>()->moving = false;
    h.frame();
    EXPECT_EQ(h.engine().stillFor(), 0);  // it woke and started
    h.frame();
    EXPECT_EQ(h.engine().stillFor(), kNever);
}

// A window that sleeps while the game is still, noting how long the loop lets it sleep after
// each frame; whether its picture changed in a frame is set by the test.
class PacingProbe final : public Backend {
public:
    bool pictureChanges = false;
    double stillFor = -1;
    FrameTime frameTime() override { return {1.0f / 60.0f, 0}; }
    bool sleepsWhenStill() const override { return true; }
    void pace(double still) override { stillFor = still; }
    bool pollEvents() override { return true; }
    bool presentsFrames() const override { return true; }
    bool present(Engine&) override { return pictureChanges; }
    bool saveScreenshot(Engine&, const std::string&) override { return false; }
    bool openURL(const std::string&) override { return true; }
};

TEST(StillTime, TheWindowStaysAwakeAfterANewPictureAndWhileAKeyIsHeld) {
    struct Case {
        const char* name;
        bool pictureChanges;  // in the last frame
        bool keyHeld;         // since the first frame
        double stillFor;
    };
    const Case cases[] = {
        {"a quiet frame", false, false, kNever},
        {"a frame whose picture changed", true, false, 0},
        {"a key held down", false, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Engine engine;
        PacingProbe window;
        MainLoop loop(engine, window);
        engine.wakeObjects(SceneLoader::loadText(engine, R"({"objects": [{"name": "Holder"}]})", "Still"));
        if (k.keyHeld) loop.inject(InputEvent::keyChange(Key::Down, true));
        for (int i = 0; i < 3; ++i) loop.step();  // the frames of the load and of the key press are busy
        window.pictureChanges = k.pictureChanges;
        loop.step();
        EXPECT_EQ(window.stillFor, k.stillFor);
    }
}

TEST(StillTime, EveryKindOfWaitEndsInTheSameFrameWhenTheWindowSleepsInBetween) {
    auto play = [](bool sleeps, zwtest::Schedule& input) {
        zwtest::WindowRun run(sleeps, input);
        run.engine().wakeObjects(SceneLoader::loadText(run.engine(), kClockScene, "Clock"));
        run.engine().findComponent<Clockwork>()->call("Run");
        run.runTo(60 * 12);
        const std::string notes = run.engine().find("Canvas/Label")->getComponent<Text>()->text;
        EXPECT_EQ(std::count(notes.begin(), notes.end(), '@'), 8) << notes;  // the sequence came to its end
        return std::tuple{run.seen, run.window().skipped(), notes};
    };
    zwtest::Schedule none;
    const auto [awake, neverSkipped, awakeNotes] = play(false, none);
    const auto [asleep, skipped, asleepNotes] = play(true, none);
    EXPECT_EQ(neverSkipped, 0);
    EXPECT_EQ(asleepNotes, awakeNotes);  // each step in the same frame
    EXPECT_EQ(zwtest::expectSameAsWithoutSleeping(awake, asleep), skipped);
    EXPECT_GT(skipped, 60 * 8);
}

}  // namespace
