#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>

namespace zw {

static const Registration<GridLayoutGroup> regGrid{"GridLayoutGroup"};
static const Registration<ScrollRect> regScroll{"ScrollRect"};

void GridLayoutGroup::describe(TypeBuilder<GridLayoutGroup>& b) {
    b.field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("paddingLeft", &GridLayoutGroup::paddingLeft)
        .field("paddingRight", &GridLayoutGroup::paddingRight)
        .field("paddingTop", &GridLayoutGroup::paddingTop)
        .field("paddingBottom", &GridLayoutGroup::paddingBottom)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount)
        .field("startAxis", &GridLayoutGroup::startAxis)
        .field("childAlignment", &GridLayoutGroup::childAlignment)
        .field("fitHeight", &GridLayoutGroup::fitHeight);
}

namespace {
// Alignment name to fractions (0 left/bottom .. 1 right/top).
Vec2 alignmentFractions(const std::string& a) {
    float x = 0, y = 1;
    if (a.find("Center") != std::string::npos) x = 0.5f;
    if (a.find("Right") != std::string::npos) x = 1;
    if (a.rfind("middle", 0) == 0) y = 0.5f;
    if (a.rfind("lower", 0) == 0) y = 0;
    return {x, y};
}
}  // namespace

void GridLayoutGroup::layout() {
    GameObject* self = gameObject();
    std::vector<GameObject*> kids;
    for (auto* c : self->children())
        if (c->activeSelf() && c->hasRect()) kids.push_back(c);
    Vec2 size = self->rectSize();
    float innerW = size.x - paddingLeft - paddingRight;
    float innerH = size.y - paddingTop - paddingBottom;
    int n = int(kids.size());
    int cols = 1, rows = 1;
    if (constraint == 1) {
        cols = std::max(1, constraintCount);
        rows = (n + cols - 1) / std::max(1, cols);
    } else if (constraint == 2) {
        rows = std::max(1, constraintCount);
        cols = (n + rows - 1) / std::max(1, rows);
    } else {
        cols = std::max(1, int(std::floor((innerW + spacing.x + 0.001f) / std::max(1.0f, cellSize.x + spacing.x))));
        rows = (n + cols - 1) / cols;
    }
    if (n == 0) rows = 0;
    int usedCols = std::min(cols, std::max(n, 1));
    float blockW = usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x;
    float blockH = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    if (fitHeight) {
        float want = blockH + paddingTop + paddingBottom;
        auto& rd = self->rectData();
        rd.sizeDelta.y = want - (rd.anchorMax.y - rd.anchorMin.y) * (size.y - rd.sizeDelta.y);
        size = self->rectSize();
        innerH = size.y - paddingTop - paddingBottom;
    }
    Vec2 al = alignmentFractions(childAlignment);
    float startX = paddingLeft + (innerW - blockW) * al.x;       // from the left edge
    float startY = paddingTop + (innerH - blockH) * (1 - al.y);  // from the top edge
    for (int i = 0; i < n; ++i) {
        int col = startAxis == 0 ? i % cols : i / std::max(1, rows);
        int row = startAxis == 0 ? i / cols : i % std::max(1, rows);
        auto& rd = kids[size_t(i)]->rectData();
        rd.anchorMin = rd.anchorMax = {0, 1};
        rd.sizeDelta = cellSize;
        float left = startX + col * (cellSize.x + spacing.x);
        float top = startY + row * (cellSize.y + spacing.y);
        rd.anchoredPosition = {left + cellSize.x * rd.pivot.x, -(top + cellSize.y * (1 - rd.pivot.y))};
    }
}

namespace {

// What the last layout of a context left: the tree's count of placement changes after it, its
// grids and scroll views, and a hash of their fields (which scene code may set directly).
struct LastLayout {
    bool done = false;
    long long placements = 0;
    std::vector<GridLayoutGroup*> grids;
    std::vector<ScrollRect*> scrolls;
    std::size_t fields = 0;
};

std::size_t fieldsHash(const LastLayout& l) {
    std::size_t h = 0;
    auto mix = [&](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    auto mixFloat = [&](float f) { mix(std::hash<float>{}(f)); };
    for (const GridLayoutGroup* g : l.grids) {
        mixFloat(g->cellSize.x), mixFloat(g->cellSize.y), mixFloat(g->spacing.x), mixFloat(g->spacing.y);
        mixFloat(g->paddingLeft), mixFloat(g->paddingRight), mixFloat(g->paddingTop), mixFloat(g->paddingBottom);
        mix(std::size_t(g->constraint)), mix(std::size_t(g->constraintCount)), mix(std::size_t(g->startAxis));
        mix(std::hash<std::string>{}(g->childAlignment)), mix(g->fitHeight);
    }
    for (const ScrollRect* s : l.scrolls) mix(std::hash<const void*>{}(s->content)), mix(s->horizontal), mix(s->vertical);
    return h;
}

}  // namespace

void layoutScene(Engine& e) {
    // Laying out again what nothing has moved since would change nothing: the grids' cells and
    // the scroll views' clamps follow from what the count of placement changes covers, and
    // from their own fields. (Objects that went away moved the count, so the lists are sound.)
    LastLayout& last = e.state<LastLayout>();
    if (last.done && e.tree().placements() == last.placements && fieldsHash(last) == last.fields) return;
    // One walk collects both; grids run parents first (an outer grid sizes the cells that inner
    // grids fill), then scroll views clamp against the content sizes the grids gave.
    last.grids.clear();
    last.scrolls.clear();
    e.forEachObject(
        [&](GameObject& o) {
            for (auto& c : o.components()) {
                if (!c->enabled()) continue;
                if (auto* g = declaredAs<GridLayoutGroup>(c.get())) last.grids.push_back(g);
                else if (auto* s = declaredAs<ScrollRect>(c.get())) last.scrolls.push_back(s);
            }
        },
        false);
    for (auto* g : last.grids) g->layout();
    for (auto* s : last.scrolls) s->clamp();
    last.done = true;
    last.placements = e.tree().placements();  // the layout's own moves included
    last.fields = fieldsHash(last);
}

void ScrollRect::describe(TypeBuilder<ScrollRect>& b) {
    b.field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

void ScrollRect::scrollBy(Vec2 d) {
    if (!content) return;
    Vec2 p = content->anchoredPosition();
    if (horizontal) p.x += d.x;
    if (vertical) p.y += d.y;
    content->setAnchoredPosition(p);
    clamp();
}

void ScrollRect::clamp() {
    if (!content || !content->hasRect()) return;
    Rect view = gameObject()->worldRect();
    Rect c = content->worldRect();
    Vec2 p = content->anchoredPosition();
    float sy = gameObject()->lossyScale().y == 0 ? 1 : gameObject()->lossyScale().y;
    float sx = gameObject()->lossyScale().x == 0 ? 1 : gameObject()->lossyScale().x;
    if (vertical) {
        // Content taller than the view: its top may not go below the view's top, its bottom not above the bottom.
        float top = c.y + c.h, viewTop = view.y + view.h;
        if (c.h <= view.h) p.y += (viewTop - top) / sy;
        else if (top < viewTop) p.y += (viewTop - top) / sy;
        else if (c.y > view.y) p.y -= (c.y - view.y) / sy;
    }
    if (horizontal) {
        float right = c.x + c.w, viewRight = view.x + view.w;
        if (c.w <= view.w || c.x > view.x) p.x -= (c.x - view.x) / sx;
        else if (right < viewRight) p.x += (viewRight - right) / sx;
    }
    content->setAnchoredPosition(p);
}

void ScrollRect::scrollIntoView(GameObject* o) {
    if (!o || !content || !o->isChildOf(content)) return;
    Rect view = gameObject()->worldRect();
    Rect r = o->worldRect();
    float sy = gameObject()->lossyScale().y == 0 ? 1 : gameObject()->lossyScale().y;
    Vec2 p = content->anchoredPosition();
    if (r.y + r.h > view.y + view.h) p.y -= (r.y + r.h - (view.y + view.h)) / sy;
    else if (r.y < view.y) p.y += (view.y - r.y) / sy;
    content->setAnchoredPosition(p);
    clamp();
}

}  // namespace zw
