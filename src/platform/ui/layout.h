#pragma once
// UI layout: grids that place their children in cells, and scroll views that clip and scroll
// their content.
#include <string>

#include "platform/core/engine.h"

namespace zw {

// Lays out the shown children in sibling order in a grid of fixed cells.
class GridLayoutGroup : public Component {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    int constraint = 0;  // 0 flexible, 1 fixed column count, 2 fixed row count
    int constraintCount = 2;
    int startAxis = 0;  // 0 horizontal (fill rows first), 1 vertical
    // Where the block of cells sits: "upperLeft", "upperCenter", "middleCenter", ...
    std::string childAlignment = "upperLeft";
    bool fitHeight = false;  // grow the rectangle's height to the content (for scroll content)
    static void describe(TypeBuilder<GridLayoutGroup>& b);
    void layout();
};

// Lays out every grid of the shown scene, outer grids first, then clamps the scroll views to
// the content sizes the grids gave. The main loop runs it in the pointer step and before
// drawing; it does nothing when nothing that places the scene changed since it last ran.
void layoutScene(Engine& e);

// Clips its content to its rectangle and scrolls it by drag, wheel and selection.
class ScrollRect : public Component {
public:
    GameObject* content = nullptr;
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 40;
    static void describe(TypeBuilder<ScrollRect>& b);
    void scrollBy(Vec2 delta);           // in reference pixels; clamped to the content
    void scrollIntoView(GameObject* o);  // keeps a selected widget visible
    void clamp();
};

}  // namespace zw
