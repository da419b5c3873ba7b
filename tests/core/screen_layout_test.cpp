// The screen as the layout sees it: the reference grows to the safe area's shape between 9:22 and
// 3:4 around the 720 x 1280 box, which stays where it is; the picture reaches over the insets to
// the screen's edges unless it stands between bars; a phone on its side asks to be turned.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/screen.h"

namespace zw {
namespace {

TEST(ScreenLayoutTest, TheReferenceGrowsToTheScreensShapeAroundTheReferenceBox) {
    struct Case {
        const char* what;
        ScreenMetrics m;
        Rect safe, screen;
        float cssPerUnit;
        bool hint;
    };
    const Case cases[] = {
        {"9:16, the reference itself", {360, 640}, {0, 0, 720, 1280}, {0, 0, 720, 1280}, 0.5f, false},
        {"a window of 9:16 at another size", {450, 800}, {0, 0, 720, 1280}, {0, 0, 720, 1280}, 0.625f, false},
        {"a tall phone grows in height",
         {390, 844},
         {0, -139.08f, 720, 1558.15f},
         {0, -139.08f, 720, 1558.15f},
         390.0f / 720,
         false},
        {"its notch and home indicator: the safe area is the rest",
         {390, 844, {47, 0, 34, 0}},
         {0, -64.31f, 720, 1408.62f},
         {0, -127.08f, 720, 1558.15f},
         390.0f / 720,
         false},
        {"a tablet grows in width",
         {820, 1180},
         {-84.75f, 0, 889.49f, 1280},
         {-84.75f, 0, 889.49f, 1280},
         1180.0f / 1280,
         false},
        {"longer than 9:22: bars above and below",
         {300, 900},
         {0, -240, 720, 1760},
         {0, -240, 720, 1760},
         300.0f / 720,
         false},
        {"a phone on its side: the portrait picture at 3:4 between bars, the hint over it",
         {844, 390, {0, 47, 21, 47}, true},
         {-120, 0, 960, 1280},
         {-120, -72.85f, 960, 1352.85f},
         369.0f / 1280,
         true},
        {"a desktop window on its side: no hint",
         {844, 390, {}, false},
         {-120, 0, 960, 1280},
         {-120, 0, 960, 1280},
         390.0f / 1280,
         false},
        {"a tablet on its side: no hint",
         {1180, 820, {}, true},
         {-120, 0, 960, 1280},
         {-120, 0, 960, 1280},
         820.0f / 1280,
         false},
        {"insets that leave no room are dropped",
         {360, 640, {400, 0, 300, 0}},
         {0, 0, 720, 1280},
         {0, 0, 720, 1280},
         0.5f,
         false},
    };
    auto near = [](const Rect& a, const Rect& b) {
        return std::abs(a.x - b.x) < 0.1f && std::abs(a.y - b.y) < 0.1f && std::abs(a.w - b.w) < 0.1f &&
               std::abs(a.h - b.h) < 0.1f;
    };
    auto show = [](const Rect& r) { return testing::Message() << r.x << ", " << r.y << ", " << r.w << " x " << r.h; };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const ScreenLayout l = ScreenLayout::of(k.m);
        EXPECT_TRUE(near(l.safe, k.safe)) << show(l.safe);
        EXPECT_TRUE(near(l.screen, k.screen)) << show(l.screen);
        EXPECT_NEAR(l.cssPerUnit, k.cssPerUnit, 1e-4f);
        EXPECT_EQ(l.turnHint, k.hint);
        // The reference box's middle is the safe area's middle, wherever the insets lie.
        EXPECT_NEAR(l.safe.center().x, 360, 0.01f);
        EXPECT_NEAR(l.safe.center().y, 640, 0.01f);
        EXPECT_GE(l.safe.w, 720 - 0.01f);
        EXPECT_GE(l.safe.h, 1280 - 0.01f);
    }
}

// The top level hangs from the safe area: at 9:16 every rectangle is where the reference puts it,
// elsewhere what is anchored to an edge follows it and the middle stays.
TEST(ScreenLayoutTest, TopLevelRectanglesFollowTheSafeAreasEdges) {
    Engine e;
    GameObject* canvas = e.createObject("Canvas");
    canvas->setHasRect(true);
    canvas->rectData().anchorMin = {0, 0};
    canvas->rectData().anchorMax = {1, 1};
    canvas->rectData().sizeDelta = {0, 0};
    auto child = [&](const char* name, Vec2 anchor, Vec2 pos) {
        GameObject* o = e.createObject(name, canvas);
        o->setHasRect(true);
        o->rectData().anchorMin = o->rectData().anchorMax = anchor;
        o->rectData().anchoredPosition = pos;
        o->rectData().sizeDelta = {100, 50};
        return o;
    };
    GameObject* title = child("Title", {0.5f, 1}, {0, -52});
    GameObject* middle = child("Middle", {0.5f, 0.5f}, {0, 168});
    GameObject* bottom = child("Bottom", {0.5f, 0}, {0, 94});
    EXPECT_EQ(title->worldRect().center(), (Vec2{360, 1228}));
    EXPECT_EQ(middle->worldRect().center(), (Vec2{360, 808}));
    EXPECT_EQ(bottom->worldRect().center(), (Vec2{360, 94}));

    e.setScreen({390, 844, {47, 0, 34, 0}, true});
    const Rect safe = e.screen().safe;
    EXPECT_NEAR(title->worldRect().center().y, safe.y + safe.h - 52, 0.01f);
    EXPECT_NEAR(middle->worldRect().center().y, 808, 0.01f);
    EXPECT_NEAR(bottom->worldRect().center().y, safe.y + 94, 0.01f);
    EXPECT_NEAR(canvas->worldRect().h, safe.h, 0.01f);
}

}  // namespace
}  // namespace zw
