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
    float startX = paddingLeft + (innerW - blockW) * al.x;            // from the left edge
    float startY = paddingTop + (innerH - blockH) * (1 - al.y);       // from the top edge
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

void layoutScene(Engine& e) {
    // One walk collects both; grids run parents first (an outer grid sizes the cells that inner
    // grids fill), then scroll views clamp against the content sizes the grids gave.
    std::vector<GridLayoutGroup*> grids;
    std::vector<ScrollRect*> scrolls;
    e.forEachObject([&](GameObject& o) {
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* g = declaredAs<GridLayoutGroup>(c.get())) grids.push_back(g);
            else if (auto* s = declaredAs<ScrollRect>(c.get())) scrolls.push_back(s);
        }
    }, false);
    for (auto* g : grids) g->layout();
    for (auto* s : scrolls) s->clamp();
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
