// The layout runs only when something that places the scene changed: every kind of change that
// moves a grid's cells or a scroll view's clamp is laid out in the next frame, and the real
// level list, once still, changes nothing that would make the layout run again.
#include <gtest/gtest.h>

#include <functional>

#include "platform/headless/harness.h"
#include "platform/ui/widgets.h"

using namespace zw;

namespace {

// A 300-wide grid of 100 x 50 cells (three to a row) in a 300 x 100 scroll view that clips it.
const char* kScene = R"({"objects": [{"name": "Canvas", "rect": {"size": [720, 1280]}, "children": [
  {"name": "View", "rect": {"size": [300, 100]}, "components": [{"type": "ScrollRect", "content": "@Canvas/View/Grid"}],
   "children": [{"name": "Grid", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [300, 100]},
     "components": [{"type": "GridLayoutGroup", "cellSize": [100, 50], "fitHeight": true}],
     "children": [{"name": "A", "rect": {}}, {"name": "B", "rect": {}}, {"name": "C", "rect": {}},
                  {"name": "D", "rect": {}}, {"name": "E", "rect": {}}]}]}]}]})";

struct Case {
    const char* change;
    std::function<void(Harness&)> apply;
    const char* cell;  // the object whose cell is checked
    Vec2 at;           // its anchored position afterwards (its pivot from the grid's top left)
};

TEST(Layout, EveryChangeThatPlacesTheGridOrTheScrollViewIsLaidOutInTheNextFrame) {
    auto grid = [](Harness& h) { return h.find("Canvas/View/Grid"); };
    const Case cases[] = {
        {"nothing", [](Harness&) {}, "E", {150, -75}},
        {"the cell size, set directly",
         [&](Harness& h) {
             grid(h)->getComponent<GridLayoutGroup>()->cellSize = {150, 50};
         },
         "C",
         {75, -75}},
        {"a cell hidden", [](Harness& h) { h.find("Canvas/View/Grid/B")->setActive(false); }, "C", {150, -25}},
        {"a cell moved first", [](Harness& h) { h.find("Canvas/View/Grid/E")->setAsFirstSibling(); }, "E", {50, -25}},
        {"a cell added", [&](Harness& h) { h.engine().createObject("F", grid(h))->setHasRect(true); }, "F", {250, -75}},
        {"the grid narrowed",
         [&](Harness& h) {
             grid(h)->setSizeDelta({200, 100});
         },
         "C",
         {50, -75}},
        {"the grid switched off and its cell moved by hand",
         [&](Harness& h) {
             grid(h)->getComponent<GridLayoutGroup>()->setEnabled(false);
             h.find("Canvas/View/Grid/A")->setAnchoredPosition({7, 7});
         },
         "A",
         {7, 7}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        Harness h;
        h.loadText(kScene);
        h.frames(2);
        k.apply(h);
        h.frame();
        GameObject* cell = h.find("Canvas/View/Grid")->find(k.cell);
        ASSERT_TRUE(cell);
        EXPECT_FLOAT_EQ(cell->anchoredPosition().x, k.at.x);
        EXPECT_FLOAT_EQ(cell->anchoredPosition().y, k.at.y);
    }
}

TEST(Layout, AScrollViewClampsContentMovedPastItsEndInTheNextFrame) {
    Harness h;
    h.loadText(kScene);
    h.frames(2);
    GameObject* content = h.find("Canvas/View/Grid");
    const Vec2 top = content->anchoredPosition();
    content->setAnchoredPosition(top + Vec2{0, 500});  // the two rows are 100 high: 0 to 100 of it scrolls
    h.frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, top.y + 0);  // 5 cells in two rows fill the view exactly
    content->setLocalScale({1, 0.5f, 1});                       // half as tall: nothing to scroll, back to the top
    content->setAnchoredPosition(top + Vec2{0, 30});
    h.frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, top.y);
}

TEST(Layout, TheStillLevelListChangesNothingTheLayoutLooksAt) {
    Harness h;
    ASSERT_TRUE(h.load("ZW_LevelSelect"));
    h.seconds(2);  // past the list's opening scroll
    const long long placements = h.engine().tree().placements();
    h.frames(30);
    EXPECT_EQ(h.engine().tree().placements(), placements);
}

}  // namespace
