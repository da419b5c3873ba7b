// The scene renderer drawing into a software surface: what the screenshots and the window show.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ads/recording_ads.h"
#include "platform/core/assets.h"
#include "platform/headless/harness.h"
#include "platform/ads/ad_overlay.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/ui/widgets.h"

namespace zw {
namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba pixelAt(SDL_Surface* s, Vec2 ref) {
    // Reference y is up; the surface is the reference screen at scale 1, y down.
    int x = int(ref.x), y = kReferenceHeight - 1 - int(ref.y);
    auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};  // RGBA32 is R, G, B, A in memory order
}

bool near(Rgba p, int r, int g, int b, int tol = 8) {
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

// A dark grey background panel covering the screen and whatever the case adds to the canvas.
std::string scene(const std::string& children) {
    return R"({"objects": [{"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
       "components": [{"type": "Image", "color": [0, 0, 0, 1]}], "children": [)" +
           children + "]}]}";
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override { setAssetDir(ZW_TEST_DIR "/sdl/assets"); }
    void TearDown() override {
        setAssetDir("");
        setAds(nullptr);
    }
    SDL_Surface* draw(const std::string& children) {
        h.loadText(scene(children));
        h.frame();
        canvas.draw(h.engine());
        return canvas.surface();
    }
    Harness h;
    SoftwareCanvas canvas;
};

TEST_F(RendererTest, ImagesDrawSpritesAndPlainRectanglesInTheirColours) {
    SDL_Surface* s = draw(R"(
      {"name": "Red", "rect": {"pos": [-200, 0], "size": [100, 100]},
       "components": [{"type": "Image", "sprite": "images/red"}]},
      {"name": "Tinted", "rect": {"pos": [0, 0], "size": [100, 100]},
       "components": [{"type": "Image", "sprite": "images/disc", "color": [0, 1, 0, 1], "materialColor": [1, 1, 0.5, 1]}]},
      {"name": "Plain", "rect": {"pos": [200, 0], "size": [100, 100]},
       "components": [{"type": "Image", "color": [0, 0, 1, 1]}]})");
    ASSERT_TRUE(canvas.ok());
    EXPECT_TRUE(near(pixelAt(s, {160, 640}), 255, 0, 0));
    EXPECT_TRUE(near(pixelAt(s, {360, 640}), 0, 255, 0));  // white disc x green x material
    EXPECT_TRUE(near(pixelAt(s, {312, 592}), 0, 0, 0));    // the disc's transparent corner
    EXPECT_TRUE(near(pixelAt(s, {560, 640}), 0, 0, 255));
    EXPECT_TRUE(near(pixelAt(s, {50, 50}), 0, 0, 0));
}

TEST_F(RendererTest, FillsCoverTheirShareFromTheirOrigin) {
    // Each image is 200 x 100; the probes sit a quarter in from either end.
    SDL_Surface* s = draw(R"(
      {"name": "H", "rect": {"pos": [0, 400], "size": [200, 100]},
       "components": [{"type": "Image", "color": [1, 1, 1, 1], "fillMethod": 1, "fillAmount": 0.5}]},
      {"name": "HR", "rect": {"pos": [0, 250], "size": [200, 100]},
       "components": [{"type": "Image", "color": [1, 1, 1, 1], "fillMethod": 1, "fillAmount": 0.5, "fillOrigin": 1}]},
      {"name": "V", "rect": {"pos": [0, 0], "size": [100, 200]},
       "components": [{"type": "Image", "color": [1, 1, 1, 1], "fillMethod": 2, "fillAmount": 0.5}]},
      {"name": "Radial", "rect": {"pos": [0, -300], "size": [200, 200]},
       "components": [{"type": "Image", "color": [1, 1, 1, 1], "fillMethod": 4, "fillAmount": 0.25, "fillOrigin": 2}]},
      {"name": "Empty", "rect": {"pos": [250, 0], "size": [100, 100]},
       "components": [{"type": "Image", "color": [1, 1, 1, 1], "fillMethod": 1, "fillAmount": 0}]})");
    // Screen centre is (360, 640).
    EXPECT_TRUE(near(pixelAt(s, {310, 1040}), 255, 255, 255));
    EXPECT_TRUE(near(pixelAt(s, {410, 1040}), 0, 0, 0));
    EXPECT_TRUE(near(pixelAt(s, {310, 890}), 0, 0, 0));
    EXPECT_TRUE(near(pixelAt(s, {410, 890}), 255, 255, 255));
    EXPECT_TRUE(near(pixelAt(s, {360, 590}), 255, 255, 255));  // vertical: the bottom half
    EXPECT_TRUE(near(pixelAt(s, {360, 690}), 0, 0, 0));
    // A quarter turn clockwise from the top is the upper right quarter.
    EXPECT_TRUE(near(pixelAt(s, {410, 390}), 255, 255, 255));
    EXPECT_TRUE(near(pixelAt(s, {310, 390}), 0, 0, 0));
    EXPECT_TRUE(near(pixelAt(s, {410, 290}), 0, 0, 0));
    EXPECT_TRUE(near(pixelAt(s, {610, 640}), 0, 0, 0));
}

TEST_F(RendererTest, TextRendersInItsRectangleAndIsRebuiltOnlyWhenItChanges) {
    SDL_Surface* s = draw(R"(
      {"name": "Label", "rect": {"pos": [0, 0], "size": [300, 200]},
       "components": [{"type": "Text", "text": "知識問答測驗題目", "fontSize": 48, "color": [1, 1, 0, 1]}]})");
    int lit = 0, outside = 0;
    for (int y = 540; y < 740; y += 2)
        for (int x = 210; x < 510; x += 2) lit += pixelAt(s, {float(x), float(y)}).r > 128;
    for (int y = 0; y < 500; y += 4)
        for (int x = 0; x < 720; x += 4) outside += pixelAt(s, {float(x), float(y)}).r > 128;
    EXPECT_GT(lit, 100);
    EXPECT_EQ(outside, 0);
    // Eight characters of 48 px do not fit in 300 px: the label wraps onto a second line, so
    // ink shows both above and below the rectangle's middle.
    auto inkInRow = [&](int y) {
        int n = 0;
        for (int x = 210; x < 510; ++x) n += pixelAt(s, {float(x), float(y)}).r > 128;
        return n;
    };
    int above = 0, below = 0;
    for (int y = 645; y < 700; ++y) above += inkInRow(y);
    for (int y = 580; y < 635; ++y) below += inkInRow(y);
    EXPECT_GT(above, 0);
    EXPECT_GT(below, 0);

    // Colour changes reuse the texture; a new text makes one.
    SceneRenderer& r = canvas.sceneRenderer();
    int built = r.textTexturesBuilt();
    auto* label = h.find("Canvas/Label")->getComponent<Text>();
    label->color = {0, 1, 1, 1};
    canvas.draw(h.engine());
    EXPECT_EQ(r.textTexturesBuilt(), built);
    EXPECT_TRUE(near(pixelAt(s, {50, 50}), 0, 0, 0));
    label->text = "新的";
    canvas.draw(h.engine());
    EXPECT_EQ(r.textTexturesBuilt(), built + 1);
}

// A character that the font lacks is drawn as the font's box (.notdef), never left out: the web
// build's font subset keeps that box for every character outside its set.
TEST_F(RendererTest, ACharacterTheFontLacksShowsAsABox) {
    SDL_Surface* s = draw(R"(
      {"name": "Label", "rect": {"pos": [0, 0], "size": [300, 200]},
       "components": [{"type": "Text", "text": "\u0f40", "fontSize": 96, "color": [1, 1, 1, 1]}]})");
    int lit = 0;
    for (int y = 540; y < 740; ++y)
        for (int x = 210; x < 510; ++x) lit += pixelAt(s, {float(x), float(y)}).r > 128;
    EXPECT_GT(lit, 200);
}

// A character that the face of a label's weight lacks is drawn by the other weight's face, on
// the same baseline and where the character stands, not as a box: the web build's bold face
// holds only the shipped game's characters. The fixture's regular face has 問答, its bold face 問.
TEST_F(RendererTest, ACharacterTheBoldFaceLacksIsDrawnByTheRegularFace) {
    setAssetDir(ZW_TEST_DIR "/sdl/two_faces");
    // Two labels 400 reference pixels apart, left-aligned at x 160, each character 96 px wide.
    SDL_Surface* s = draw(R"(
      {"name": "Bold", "rect": {"pos": [0, 200], "size": [400, 150]},
       "components": [{"type": "Text", "text": "問答", "fontSize": 96, "bold": true, "alignment": "middleLeft",
                       "color": [1, 1, 1, 1]}]},
      {"name": "Regular", "rect": {"pos": [0, -200], "size": [400, 150]},
       "components": [{"type": "Text", "text": "問答", "fontSize": 96, "alignment": "middleLeft",
                       "color": [1, 1, 1, 1]}]})");
    int firstBold = 0, firstRegular = 0, second = 0, secondDiffers = 0;
    for (int y = 765; y < 915; ++y) {
        for (int x = 150; x < 256; ++x) {
            firstBold += pixelAt(s, {float(x), float(y)}).r > 128;
            firstRegular += pixelAt(s, {float(x), float(y - 400)}).r > 128;
        }
        for (int x = 256; x < 560; ++x) {
            Rgba b = pixelAt(s, {float(x), float(y)}), r = pixelAt(s, {float(x), float(y - 400)});
            second += b.r > 128;
            secondDiffers += b.r != r.r;
        }
    }
    EXPECT_GT(firstBold, firstRegular + 200) << "問 is drawn bold";
    EXPECT_GT(second, 500) << "答 is drawn";
    EXPECT_EQ(secondDiffers, 0) << "答 in the bold label is the regular face's, where the regular label has it";
}

TEST_F(RendererTest, ButtonStatesTintTheirTargetGraphic) {
    SDL_Surface* s = draw(R"(
      {"name": "Normal", "rect": {"pos": [-200, 0], "size": [100, 100]},
       "components": [{"type": "Image", "color": [1, 1, 1, 1]}, {"type": "Button"}]},
      {"name": "Off", "rect": {"pos": [0, 0], "size": [100, 100]},
       "components": [{"type": "Image", "color": [1, 1, 1, 1]}, {"type": "Button", "interactable": false}]},
      {"name": "Pressed", "rect": {"pos": [200, 0], "size": [100, 100]},
       "components": [{"type": "Image", "color": [1, 1, 1, 1]}, {"type": "Button"}]})");
    h.find("Canvas/Pressed")->getComponent<Button>()->pressed = true;
    canvas.draw(h.engine());
    Rgba normal = pixelAt(s, {160, 640}), off = pixelAt(s, {360, 640}), pressed = pixelAt(s, {560, 640});
    EXPECT_TRUE(near(normal, 255, 255, 255));
    EXPECT_TRUE(near(pressed, 199, 199, 199));
    EXPECT_TRUE(near(off, 99, 99, 99));  // 0.78 grey at half alpha over black
    // The selected one gets a ring around its rectangle and its selected tint while the player
    // steers by keys: not before a key, and not after the next touch.
    h.find("Canvas/Normal")->getComponent<Button>()->selectedColor = {1, 0, 0, 1};
    EventSystem::current()->SetSelectedGameObject(h.find("Canvas/Normal"));
    auto ringAndTint = [&] {
        canvas.draw(h.engine());
        return std::pair{!near(pixelAt(s, {108, 640}), 0, 0, 0), near(pixelAt(s, {160, 640}), 255, 0, 0)};
    };
    EXPECT_EQ(ringAndTint(), std::pair(false, false)) << "selected, before any key";
    h.key(Key::Down);  // nothing lies below: the selection stays
    ASSERT_EQ(EventSystem::current()->currentSelectedGameObject(), h.find("Canvas/Normal"));
    EXPECT_EQ(ringAndTint(), std::pair(true, true)) << "after an arrow key";
    EXPECT_TRUE(near(pixelAt(s, {100, 640}), 0, 0, 0));
    h.touchAt({360, 1200});
    EXPECT_EQ(ringAndTint(), std::pair(false, false)) << "after a touch";
    h.key(Key::Escape);
    EXPECT_EQ(ringAndTint(), std::pair(false, false)) << "after the back key, a phone's gesture";
    h.key(Key::PadDown);
    EXPECT_EQ(ringAndTint(), std::pair(true, true)) << "after a gamepad button";
    h.tapAt({360, 1200});
    EXPECT_EQ(ringAndTint(), std::pair(false, false)) << "after a click";
}

TEST_F(RendererTest, RotationScaleAndScrollClipping) {
    SDL_Surface* s = draw(R"(
      {"name": "Bar", "rotation": 90, "rect": {"pos": [-200, 0], "size": [200, 20]},
       "components": [{"type": "Image", "color": [1, 0, 0, 1]}]},
      {"name": "Big", "scale": [2, 2, 1], "rect": {"pos": [0, 300], "size": [50, 50]},
       "components": [{"type": "Image", "color": [0, 1, 0, 1]}]},
      {"name": "View", "rect": {"pos": [200, -200], "size": [100, 100]},
       "components": [{"type": "Image", "color": [0, 0, 0, 0]}, {"type": "ScrollRect", "content": "@Canvas/View/Content"}],
       "children": [{"name": "Content", "rect": {"size": [300, 300]},
                     "components": [{"type": "Image", "color": [0, 0, 1, 1]}]}]})");
    EXPECT_TRUE(near(pixelAt(s, {160, 720}), 255, 0, 0));  // a horizontal bar stood upright
    EXPECT_TRUE(near(pixelAt(s, {100, 640}), 0, 0, 0));
    EXPECT_TRUE(near(pixelAt(s, {405, 985}), 0, 255, 0));  // 50 x 50 drawn as 100 x 100
    EXPECT_TRUE(near(pixelAt(s, {560, 440}), 0, 0, 255));
    EXPECT_TRUE(near(pixelAt(s, {560, 530}), 0, 0, 0));  // content beyond the view is clipped
}

TEST_F(RendererTest, WorldSpaceSpritesAndTextsDrawAtTheirPositionInTheirColour) {
    // Positions are relative to the canvas centre (360, 640): the sprite sits at (100, 1100),
    // the text at (500, 1100).
    SDL_Surface* s = draw(R"(
      {"name": "Sprite", "position": [-260, 460, 0], "scale": [0.5, 0.5, 1],
       "components": [{"type": "SpriteRenderer", "sprite": "images/disc", "color": [0, 1, 0, 1], "size": [200, 200]}]},
      {"name": "Label", "position": [140, 460, 0],
       "components": [{"type": "TextMesh", "text": "世界", "fontSize": 60, "color": [1, 0, 0, 1]}]})");
    EXPECT_TRUE(near(pixelAt(s, {100, 1100}), 0, 255, 0));
    EXPECT_TRUE(near(pixelAt(s, {100, 1170}), 0, 0, 0));  // 200 wide at half scale: 100
    int red = 0, elsewhere = 0;
    for (int y = 1060; y < 1140; ++y)
        for (int x = 440; x < 560; ++x) red += pixelAt(s, {float(x), float(y)}).r > 128;
    for (int y = 1060; y < 1140; ++y)
        for (int x = 200; x < 400; ++x) elsewhere += pixelAt(s, {float(x), float(y)}).r > 128;
    EXPECT_GT(red, 200);  // centred on its position
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(RendererTest, ShownInterstitialCoversTheGameAndClosesFromItsButton) {
    auto owned = std::make_unique<RecordingAds>();
    RecordingAds* ads = owned.get();
    setAds(std::move(owned));
    SDL_Surface* s = draw(R"(
      {"name": "White", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
       "components": [{"type": "Image", "color": [1, 1, 1, 1]}]})");
    InterstitialHandle i = ads->createInterstitial("unit");
    ads->loadInterstitial(i, AdRequest{});
    ASSERT_TRUE(ads->completeInterstitialLoad(i));
    ads->showInterstitial(i);
    ASSERT_TRUE(ads->isInterstitialShowing());
    canvas.draw(h.engine());
    EXPECT_LT(pixelAt(s, {40, 40}).r, 60);  // the dark ad page, not the white game
    Rect close = AdOverlay::closeButton();
    EXPECT_GT(pixelAt(s, {close.x + 10, close.center().y}).r, 200);  // the close button

    EXPECT_TRUE(AdOverlay::takePointer({10, 10}, true));  // a press elsewhere stays on the ad
    EXPECT_TRUE(AdOverlay::takePointer({10, 10}, false));
    EXPECT_TRUE(ads->isInterstitialShowing());
    EXPECT_TRUE(AdOverlay::takePointer(close.center(), true));
    EXPECT_FALSE(ads->isInterstitialShowing());
    EXPECT_TRUE(AdOverlay::takePointer(close.center(), false));
    EXPECT_FALSE(AdOverlay::takePointer(close.center(), true));  // the game has the pointer again
    AdOverlay::takePointer(close.center(), false);

    ads->loadInterstitial(i, AdRequest{});
    ads->completeInterstitialLoad(i);
    ads->showInterstitial(i);
    EXPECT_TRUE(AdOverlay::takeKey(Key::Escape, true));
    EXPECT_FALSE(ads->isInterstitialShowing());
    EXPECT_TRUE(AdOverlay::takeKey(Key::Escape, false));  // its release does not reach the game
    EXPECT_FALSE(AdOverlay::takeKey(Key::Escape, true));
    AdOverlay::takeKey(Key::Escape, false);
    canvas.draw(h.engine());
    EXPECT_TRUE(near(pixelAt(s, {40, 40}), 255, 255, 255));
}

}  // namespace
}  // namespace zw
