// A frame that looks as the one shown last is not drawn again: the recorded draw list's hash
// stays the same while nothing visible changes, and moves with every change a player could see.
// The window draws only when it moves, or when it lost its picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/ads/ad_overlay.h"
#include "platform/ads/recording_ads.h"
#include "platform/core/assets.h"
#include "platform/core/scene_loader.h"
#include "platform/headless/harness.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/ui/widgets.h"

namespace zw {
namespace {

// Checks when a picture counts as changed, at two levels. The DrawSkip tests alter one property of
// this small scene at a time and compare the hash of the draw list recorded before and after,
// without drawing any pixels. The last test opens a real SDL window on the same scene and reads
// from the result of present whether a frame was drawn. The cases find their objects by the names
// and paths given here and undo their changes to the values written here, so scene and cases have
// to be edited together.
const char* kScene = R"({"objects": [{"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "children": [
    {"name": "Panel", "rect": {"pos": [0, 200], "size": [300, 120]},
     "components": [{"type": "Image", "color": [0.2, 0.4, 0.8, 1], "cornerRadius": 20}, {"type": "Button"}],
     "children": [{"name": "Label", "rect": {"size": [280, 100]}, "components": [{"type": "Text", "text": "開始"}]}]},
    {"name": "Picture", "rect": {"pos": [0, -200], "size": [100, 100]},
     "components": [{"type": "Image", "sprite": "images/red"}]},
    {"name": "Bar", "rect": {"pos": [0, 0], "size": [200, 20], "pivot": [0.5, 1]}, "components": [{"type": "Image", "color": [0.9, 0.6, 0.1, 1]}]}]}]})";

struct DrawSkip : ::testing::Test {
    void SetUp() override {
        setAssetDir(ZW_TEST_DIR "/sdl/assets");
        auto recording = std::make_unique<RecordingAds>();
        // The raw pointer is taken before the move, which leaves the unique_ptr empty; ownership
        // goes to setAds, so the pointer is for use only until TearDown replaces the ads.
        ads = recording.get();
        setAds(std::move(recording));
        // The asset folder is already set at this point because the scene names a sprite,
        // images/red, that comes from it.
        h.loadText(kScene);
        h.frame();
    }
    void TearDown() override {
        setAssetDir("");
        setAds(nullptr);
    }
    std::uint64_t hash() {
        // Layout runs before recording so that a size or position changed by a case has reached
        // the rectangles that are recorded. The viewport is the same on every call, which leaves
        // the scene and the ads as the things that can move the hash.
        layoutScene(h.engine());
        return canvas.sceneRenderer().record(h.engine(), Viewport::fit(360, 640)).hash();
    }
    template <class T>
    T* on(const char* path) {
        // There is no null check: the path must lead to an object that find can see and that
        // carries a T, or the test crashes instead of failing.
        return h.find(path)->getComponent<T>();
    }
    Harness h;
    SoftwareCanvas canvas{360, 640};
    RecordingAds* ads = nullptr;
};

TEST_F(DrawSkip, TheDrawListHashMovesWithEveryVisibleChangeAndComesBackWithTheOldPicture) {
    struct Case {
        const char* change;
        // The undo has to restore everything visible that apply touched, because all cases run one
        // after another on the same scene.
        std::function<void(DrawSkip&)> apply, undo;
    };
    const Case cases[] = {
        {"a label's text", [](DrawSkip& t) { t.on<Text>("Canvas/Panel/Label")->text = "繼續"; },
         [](DrawSkip& t) { t.on<Text>("Canvas/Panel/Label")->text = "開始"; }},
        {"a colour by less than a tenth", [](DrawSkip& t) { t.on<Image>("Canvas/Panel")->color.g = 0.45f; },
         [](DrawSkip& t) { t.on<Image>("Canvas/Panel")->color.g = 0.4f; }},
        {"a move",
         [](DrawSkip& t) {
             t.h.find("Canvas/Picture")->setAnchoredPosition({3, -200});
         },
         [](DrawSkip& t) {
             t.h.find("Canvas/Picture")->setAnchoredPosition({0, -200});
         }},
        {"a plain rectangle's height, its top kept",
         [](DrawSkip& t) {
             // With the pivot's y at 1 the bar hangs from its top edge, so going from 20 to 24
             // high moves only the bottom edge. A hash that took in just the position of the top
             // would miss it.
             t.h.find("Canvas/Bar")->setSizeDelta({200, 24});
         },
         [](DrawSkip& t) {
             t.h.find("Canvas/Bar")->setSizeDelta({200, 20});
         }},
        {"a turn", [](DrawSkip& t) { t.h.find("Canvas/Picture")->setLocalRotation(10); },
         [](DrawSkip& t) { t.h.find("Canvas/Picture")->setLocalRotation(0); }},
        {"hidden", [](DrawSkip& t) { t.h.find("Canvas/Picture")->setActive(false); },
         [](DrawSkip& t) { t.h.find("Canvas")->find("Picture")->setActive(true); }},  // found hidden too
        {"a pressed button's tint", [](DrawSkip& t) { t.on<Button>("Canvas/Panel")->pressed = true; },
         [](DrawSkip& t) { t.on<Button>("Canvas/Panel")->pressed = false; }},
        {"the selection's ring",
         [](DrawSkip& t) {
             InputDevice::setKey(Key::Down, true);  // shown to a player who steers by keys
             InputDevice::setKey(Key::Down, false);
             // The undo clears only the selection, so whatever the key press leaves in the input
             // state must not show once nothing is selected.
             EventSystem::current()->SetSelectedGameObject(t.h.find("Canvas/Panel"));
         },
         [](DrawSkip&) { EventSystem::current()->SetSelectedGameObject(nullptr); }},
        {"a sprite", [](DrawSkip& t) { t.on<Image>("Canvas/Picture")->sprite = loadSprite("images/disc"); },
         [](DrawSkip& t) { t.on<Image>("Canvas/Picture")->sprite = loadSprite("images/red"); }},
        {"a fill",
         [](DrawSkip& t) {
             t.on<Image>("Canvas/Picture")->fillMethod = 1, t.on<Image>("Canvas/Picture")->fillAmount = 0.5f;
         },
         [](DrawSkip& t) { t.on<Image>("Canvas/Picture")->fillMethod = 0, t.on<Image>("Canvas/Picture")->fillAmount = 1; }},
        {"a test interstitial",
         [](DrawSkip& t) {
             InterstitialHandle i = t.ads->createInterstitial("unit");
             t.ads->loadInterstitial(i, AdRequest{});
             // The load is completed by hand before the show, so the interstitial is up by the
             // time the next hash is taken.
             t.ads->completeInterstitialLoad(i);
             t.ads->showInterstitial(i);
         },
         [](DrawSkip& t) { t.ads->closeInterstitial(); }},
    };
    const std::uint64_t still = hash();
    // Recording an untouched scene twice must give the same hash, otherwise the inequalities below
    // would prove nothing.
    EXPECT_EQ(hash(), still);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        k.apply(*this);
        EXPECT_NE(hash(), still);
        k.undo(*this);
        // Compared with the first hash, not with the previous case's, so a change that is not
        // fully undone is reported under the case that left it behind.
        EXPECT_EQ(hash(), still);
    }
}

// After each cause to draw, present must return true once and then false. This is a function of
// its own so that a failed ASSERT returns only from here and the caller still does its cleanup,
// and so that window and engine are destroyed before the caller goes on.
void presentTwiceAfterEachChange() {
    Engine engine;
    setAssetDir(ZW_TEST_DIR "/sdl/assets");
    std::string why;
    auto window = SdlBackend::open("test", why);
    ASSERT_TRUE(window) << why;
    engine.wakeObjects(SceneLoader::loadText(engine, kScene, "Test"));
    layoutScene(engine);
    EXPECT_TRUE(window->present(engine));  // the first picture
    EXPECT_FALSE(window->present(engine));
    engine.find("Canvas/Panel/Label")->getComponent<Text>()->text = "繼續";
    EXPECT_TRUE(window->present(engine));
    EXPECT_FALSE(window->present(engine));
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    // The pushed event takes effect only when the window polls. The scene has not changed since
    // the last present, so the draw that follows can come only from the exposure.
    window->pollEvents();
    EXPECT_TRUE(window->present(engine));
    EXPECT_FALSE(window->present(engine));
}

// A translucent colour is drawn again when its share of the picture moves by a colour level: at
// 14% alpha, a step of one level in a channel is under a level of the picture, a step of eight is not.
TEST_F(DrawSkip, ATranslucentColourIsDrawnAgainWhenItsShareOfThePictureMoves) {
    struct Case {
        float alpha;
        int fromGreen, toGreen;
        bool drawnAgain;
    };
    // The green's share is its level times alpha: at 36/255, level 100 gives 14.1, 101 gives 14.3
    // and 108 gives 15.2, so only the step to 108 reaches another whole level. At alpha 1 a step
    // of one level counts in full.
    const Case cases[] = {
        {36 / 255.f, 100, 101, false},
        {36 / 255.f, 100, 108, true},
        {1, 100, 101, true},
    };
    Image* panel = on<Image>("Canvas/Panel");
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << k.alpha << ", green " << k.fromGreen << " to " << k.toGreen);
        // Alpha is set before the first hash, so green is the only difference between the two
        // hashes compared.
        panel->color.a = k.alpha;
        panel->color.g = k.fromGreen / 255.f;
        const std::uint64_t before = hash();
        panel->color.g = k.toGreen / 255.f;
        EXPECT_EQ(hash() != before, k.drawnAgain);
    }
    const std::uint64_t before = hash();
    panel->color.a = 37 / 255.f;  // the alpha itself always counts
    EXPECT_NE(hash(), before);
}

TEST(WindowDrawSkip, AnUnchangedFrameIsNotDrawnUnlessTheWindowLostItsPicture) {
    // SDL reads this variable when its video subsystem starts, so it must be set before the window
    // is opened; the offscreen driver needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
#ifdef __SANITIZE_ADDRESS__
    // Allocations made until the matching enable are left out of the leak report, which covers the
    // window's whole life inside the helper. The two calls must stay paired.
    __lsan_disable();  // the system libraries a window loads (and unloads) leave allocations behind
#endif
    presentTwiceAfterEachChange();
#ifdef __SANITIZE_ADDRESS__
    __lsan_enable();
#endif
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace zw
