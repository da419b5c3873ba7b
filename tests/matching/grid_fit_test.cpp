// The card grids of the matching scenes keep every card of a board inside their rectangle, as
// large as it fits, whatever the number of cards.
#include <gtest/gtest.h>

#include "matching/card_grid_fit.h"
#include "platform/headless/harness.h"
#include "platform/ui/widgets.h"

using namespace zw;

namespace {

TEST(CardGridFit, EveryBoardSizeFitsItsGroupWithCardsOfTheSameShape) {
    // Goes from a single card, where the width limit decides, to 12, where the room in the group
    // does.
    for (int n = 1; n <= 12; ++n) {
        Json cards = Json::array();
        for (int i = 0; i < n; ++i) cards.push_back({{"name", "C" + std::to_string(i)}, {"rect", {{"size", {50, 50}}}}});
        // A switched-off child must not count as a card, or the cells would be made smaller for a
        // place that stays empty.
        cards.push_back({{"name", "Hidden"}, {"active", false}, {"rect", {{"size", {50, 50}}}}});
        Json group = {
            {"name", "Group"},
            {"rect", {{"pos", {0, 200}}, {"size", {680, 430}}}},
            {"components",
             Json::array({{{"type", "GridLayoutGroup"}, {"spacing", {14, 14}}, {"childAlignment", "middleCenter"}},
                          {{"type", "CardGridFit"}, {"aspect", 1.25}, {"maxCellWidth", 200}, {"marker", "@Marker"}}})},
            {"children", cards}};
        // The marker is a root object of its own, outside the group, so the grid does not lay it
        // out as one more card.
        Json scene = {{"objects", Json::array({group, {{"name", "Marker"}, {"rect", {{"size", {10, 10}}}}}})}};
        Harness h;
        h.loadText(scene.dump());
        // One frame is enough for the cell size to be set and the cards to be placed.
        h.frame();
        GameObject* g = h.find("Group");
        Rect area = g->worldRect();
        auto* grid = g->getComponent<GridLayoutGroup>();
        // The aspect is height over width: a card 200 wide is 250 high.
        EXPECT_NEAR(grid->cellSize.y, grid->cellSize.x * 1.25f, 0.01f) << n;
        EXPECT_LE(grid->cellSize.x, 200.0f);
        // Twelve cards in 4 columns and 3 rows have (430 - 2 * 14) / 3 = 134 of height each, which
        // gives a width of about 107.
        EXPECT_GT(grid->cellSize.x, 90.0f) << n;  // a full board of 12 still gets cards worth tapping
        for (int i = 0; i < n; ++i) {
            Rect r = h.find("Group/C" + std::to_string(i))->worldRect();
            // Half a unit of tolerance on each side allows for rounding in the layout.
            EXPECT_GE(r.x, area.x - 0.5f) << n;
            EXPECT_GE(r.y, area.y - 0.5f) << n;
            EXPECT_LE(r.x + r.w, area.x + area.w + 0.5f) << n;
            EXPECT_LE(r.y + r.h, area.y + area.h + 0.5f) << n;
        }
        Vec2 marker = h.find("Marker")->sizeDelta();
        // The marker started at 10 by 10, so a size above the cell's shows that it was fitted
        // around a card.
        EXPECT_GT(marker.x, grid->cellSize.x);
        EXPECT_GT(marker.y, grid->cellSize.y);
    }
}

TEST(CardGridFit, TheMarkerHidesOnceTheGroupShowsNoCard) {
    Json group = {
        {"name", "Group"},
        {"rect", {{"size", {680, 430}}}},
        {"components", Json::array({{{"type", "GridLayoutGroup"}}, {{"type", "CardGridFit"}, {"marker", "@Marker"}}})},
        {"children", Json::array({{{"name", "Card"}, {"rect", {{"size", {50, 50}}}}}})}};
    Json scene = {{"objects", Json::array({group, {{"name", "Marker"}, {"rect", {{"size", {10, 10}}}}}})}};
    Harness h;
    h.loadText(scene.dump());
    h.frame();
    // Taken while the marker is still shown, since the harness would not find it once it is
    // hidden. Being found also proves that it was visible with one card on the board.
    GameObject* marker = h.find("Marker");
    ASSERT_NE(marker, nullptr);
    h.find("Group/Card")->setActive(false);
    h.frame();
    EXPECT_FALSE(marker->activeSelf());
}

}  // namespace
