// The selection keeper, the real-time intro and colour cycling.
#include <gtest/gtest.h>

#include "components/animate_colors.h"
#include "components/animate_ui.h"
#include "components/select_button.h"
#include "platform/headless/harness.h"
#include "platform/ui/widgets.h"
#include "platform/ui/world_renderers.h"

using namespace zw;

namespace {

// Panel and Forced start inactive, so their keepers do nothing until a test activates them.
// Panel's keeper selects its own child B; Forced holds on to A, which lies outside it.
const char* kPanels = R"({"objects": [
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "children": [
    {"name": "A", "rect": {"pos": [0, 300], "size": [200, 100]}, "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Panel", "active": false, "components": [{"type": "OWLSelectButton", "selectedButton": "@Canvas/Panel/B"}],
     "children": [{"name": "B", "rect": {"size": [200, 100]}, "components": [{"type": "Image"}, {"type": "Button"}]}]},
    {"name": "Forced", "active": false, "components": [{"type": "ELKSelectButton", "selectedButton": "@Canvas/A", "forceSelect": true}]}
  ]}]})";

TEST(SelectionKeeper, SelectsOnEnableAndRevertsToTheWidgetThatHadTheSelection) {
    Harness h;
    h.loadText(kPanels);
    h.frame();
    EventSystem* events = EventSystem::current();
    ASSERT_NE(events, nullptr);
    GameObject* panel = h.find("Canvas")->find("Panel");
    auto* keeper = panel->getComponent<Owlery::OWLSelectButton>();

    // Nothing selected when the panel opens: reverting clears the selection.
    panel->setActive(true);
    // Activating the panel is enough: the keeper has recorded the old selection, here none, and
    // selected B before any frame runs.
    EXPECT_EQ(keeper->previousButton, nullptr);
    EXPECT_EQ(events->currentSelectedGameObject(), panel->find("B"));
    keeper->RevertSelection();
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);

    // Closing and reopening makes the keeper record again, so previousButton follows the selection
    // at the latest opening and does not keep the null from the first.
    panel->setActive(false);
    events->SetSelectedGameObject(h.find("Canvas/A"));
    panel->setActive(true);
    EXPECT_EQ(keeper->previousButton, h.find("Canvas/A"));
    EXPECT_EQ(events->currentSelectedGameObject(), panel->find("B"));
    keeper->RevertSelection();
    EXPECT_EQ(events->currentSelectedGameObject(), h.find("Canvas/A"));
}

TEST(SelectionKeeper, ForceSelectTakesTheSelectionBackTheFrameAfterItIsLost) {
    Harness h;
    h.loadText(kPanels);
    h.find("Canvas")->find("Forced")->setActive(true);
    h.frame();
    EventSystem* events = EventSystem::current();
    EXPECT_EQ(events->currentSelectedGameObject(), h.find("Canvas/A"));
    // Opening this panel makes its own keeper select B, so the forced one has a rival to win
    // against.
    h.find("Canvas")->find("Panel")->setActive(true);
    ASSERT_TRUE(h.tap("Canvas/Panel/B"));  // a pointer click takes the selection away
    EXPECT_EQ(events->currentSelectedGameObject(), h.find("Canvas/A"));
    // The selection can also be lost without a click; one frame is enough to bring A back.
    events->SetSelectedGameObject(nullptr);
    h.frame();
    EXPECT_EQ(events->currentSelectedGameObject(), h.find("Canvas/A"));
}

// An object whose intro moves it from x 0 to x 100 over one second.
struct IntroTest : ::testing::Test {
    Harness h;
    OWLAnimateUI* intro = nullptr;
    GameObject* panel = nullptr;
    void SetUp() override {
        // playAutomatically is off, so the Animation does not start the clip by itself and the
        // movement seen in these tests comes from the intro component.
        h.loadText(R"({"objects": [{"name": "Panel", "rect": {"size": [10, 10]},
            "components": [{"type": "Animation", "playAutomatically": false}, {"type": "OWLAnimateUI"}]}]})");
        panel = h.find("Panel");
        AnimationClipRef clip = makeAnimationClip(
            "panel_in", Json::parse(R"({"curves": [{"property": "anchoredPosition.x", "keys": [[0, 0], [1, 100]]}]})"));
        ASSERT_TRUE(clip);
        panel->getComponent<Animation>()->clip = clip;
        intro = panel->getComponent<OWLAnimateUI>();
        intro->introAnimation = clip;
        // The test never sets animationObject: the component has found the Animation on its own
        // object.
        ASSERT_EQ(intro->animationObject, panel->getComponent<Animation>());
        // With game time stopped, whatever still moves must be running on real time.
        h.engine().setTimeScale(0);
    }
    float x() const { return panel->anchoredPosition().x; }
};

TEST_F(IntroTest, RunsToItsExactEndInRealTimeWhileTheGameIsFrozen) {
    intro->PlayAnimation();
    h.frame();
    EXPECT_EQ(x(), 0);  // the first stepped frame shows the start
    EXPECT_TRUE(intro->isAnimating);
    // The frame above showed x = 0; thirty more cover half a second, which on the one-second path
    // from 0 to 100 is x = 50.
    h.frames(30);
    EXPECT_NEAR(x(), 50, 0.01);
    EXPECT_TRUE(h.runUntil([&] { return !intro->isAnimating; }, 2));
    // Compared exactly: the last step must land on the end of the clip and not on the last frame
    // time before it.
    EXPECT_EQ(x(), 100);
    EXPECT_EQ(panel->getComponent<Animation>()->state("panel_in")->time, 1);

    // Shown again, it starts over from the beginning.
    panel->setActive(false);
    // Activation alone restarts the intro, without another PlayAnimation, and the clock is back at
    // 0 before a frame has run.
    panel->setActive(true);
    EXPECT_TRUE(intro->isAnimating);
    EXPECT_EQ(intro->animationTime, 0);
    h.frame();
    EXPECT_EQ(x(), 0);
}

TEST_F(IntroTest, AHitchPastTheEndShowsTheEndPoseInTheSameFrame) {
    intro->PlayAnimation();
    h.frames(30);
    float reached = intro->animationTime;
    EXPECT_NEAR(reached, 0.5, 0.01);
    // Half a second plus a two-second frame makes 2.5, well past the one-second clip. The time has
    // to stop at the end and the end pose be applied in this frame, or the panel would stay near x
    // = 50.
    h.frameOf(2.0f);
    EXPECT_FLOAT_EQ(intro->deltaTime, 2.0f);
    EXPECT_FALSE(intro->isAnimating);
    EXPECT_EQ(x(), 100);
}

TEST_F(IntroTest, WithoutAnIntroClipNothingIsStepped) {
    intro->introAnimation = nullptr;
    intro->PlayAnimation();
    // PlayAnimation without a clip must not even raise isAnimating, since no end would ever come
    // to lower it.
    EXPECT_FALSE(intro->isAnimating);
    h.frames(5);
    EXPECT_EQ(x(), 0);
}

// Three colours on an image, stepped with a quarter-second frame.
struct ColorTest : ::testing::Test {
    // The second argument is the frame length in seconds, so four frames make one second.
    Harness h{1, 0.25f};
    Owlery::OWLAnimateColors* colors = nullptr;
    Image* image = nullptr;
    // Builds the object with or without looping. It has both an Image and a TextMesh because the
    // component colours both.
    void load(bool looping) {
        h.loadText(std::string(R"({"objects": [{"name": "Glow", "components": [{"type": "Image"}, {"type": "TextMesh"},
            {"type": "OWLAnimateColors", "colorList": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]], "isLooping": )") +
                   (looping ? "true" : "false") + "}]}]}");
        colors = h.find("Glow")->getComponent<Owlery::OWLAnimateColors>();
        image = h.find("Glow")->getComponent<Image>();
    }
    // The target index after each of n frames, with repeats folded.
    std::vector<int> targets(int n) {
        // Only neighbouring repeats are folded: 1, 1, 2, 2, 0, 1 becomes 1, 2, 0, 1, so a target
        // that comes round again is still seen.
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            h.frame();
            if (out.empty() || out.back() != colors->colorIndex) out.push_back(colors->colorIndex);
        }
        return out;
    }
};

TEST_F(ColorTest, LoopingTargetsRunOneTwoZeroOneAndEaseTowardsTheTarget) {
    load(true);
    h.frame();
    EXPECT_EQ(colors->colorIndex, 1);  // the countdown starts at 0
    // Started on entry 0, eased a quarter of the way towards entry 1; the text gets the same.
    EXPECT_EQ(image->color, (Color{0.75f, 0.25f, 0, 1}));
    EXPECT_EQ(h.find("Glow")->getComponent<TextMesh>()->color, image->color);
    // Begins with 1 because the frame above already chose that target; over the next sixteen
    // frames, four seconds, it moves on to 2, wraps to 0 and reaches 1 again.
    EXPECT_EQ(targets(16), (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(ColorTest, WithoutLoopingTheTargetStaysOnTheLastEntry) {
    load(false);
    // Forty frames are ten seconds, far more than the looping case needs to wrap, and the index
    // still stays on 2.
    EXPECT_EQ(targets(40), (std::vector<int>{1, 2}));
}

TEST_F(ColorTest, PauseSnapsToTheStartAndUnpausingResumesTheSameTarget) {
    load(true);
    h.frames(7);
    // Remembered so that the checks can show the pause leaves the target alone while the shown
    // colour goes back to entry 0.
    int target = colors->colorIndex;
    colors->Pause(true);
    h.frames(8);
    EXPECT_EQ(image->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(colors->colorIndex, target);
    colors->Pause(false);
    h.frame();
    EXPECT_EQ(colors->colorIndex, target);
    // One frame after the pause the colour has already left the starting red, so easing resumes at
    // once.
    EXPECT_NE(image->color, (Color{1, 0, 0, 1}));

    // Frozen game time: the colours stand still.
    h.engine().setTimeScale(0);
    Color frozen = image->color;
    // Two seconds' worth of frames with the time scale at 0: unlike the intro, colour cycling
    // follows game time.
    h.frames(8);
    EXPECT_EQ(image->color, frozen);
}

}  // namespace
