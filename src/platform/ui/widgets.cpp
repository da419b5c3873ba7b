#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/numbers.h"
#include "platform/input/input.h"
#include "platform/ui/ui_input.h"

namespace zw {

static const Registration<Graphic> regGraphic{"Graphic"};
static const Registration<Image> regImage{"Image"};
static const Registration<Text> regText{"Text"};
static const Registration<Selectable> regSelectable{"Selectable"};
static const Registration<Button> regButton{"Button"};
static const Registration<Slider> regSlider{"Slider"};
static const Registration<GridLayoutGroup> regGrid{"GridLayoutGroup"};
static const Registration<ScrollRect> regScroll{"ScrollRect"};
static const Registration<EventSystem> regEvents{"EventSystem"};

void Graphic::describe(TypeBuilder<Graphic>& b) { b.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget); }

void Image::describe(TypeBuilder<Image>& b) {
    b.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("materialColor", &Image::materialColor)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("cornerRadius", &Image::cornerRadius);
}

void Text::describe(TypeBuilder<Text>& b) {
    b.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold)
        .field("wrap", &Text::wrap);
}

// ---------------- Selectable / Button / Slider ----------------

void Selectable::describe(TypeBuilder<Selectable>& b) {
    b.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("highlightedColor", &Selectable::highlightedColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("selectedColor", &Selectable::selectedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .op("Select", &Selectable::Select);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->getComponent<Graphic>();
}

void Selectable::OnDisable() {
    hovered = pressed = false;
}

void Selectable::Select() {
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

bool Selectable::isSelected() const {
    auto* es = EventSystem::current();
    return es && es->currentSelectedGameObject() == gameObject();
}

Color Selectable::stateColor() const {
    if (!interactable) return disabledColor;
    if (pressed) return pressedColor;
    if (isSelected()) return selectedColor;
    if (hovered) return highlightedColor;
    return normalColor;
}

void Button::describe(TypeBuilder<Button>& b) { b.base<Selectable>().field("onClick", &Button::onClick).op("Press", &Button::Press); }

void Button::onSubmit() {
    if (IsInteractable()) onClick.Invoke();
}

void Slider::describe(TypeBuilder<Slider>& b) {
    b.base<Selectable>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("SetValue", &Slider::SetValue);
}

void Slider::Start() {
    SetValueWithoutNotify(value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetValueWithoutNotify(float v) {
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    value = v;
    updateVisuals();
}

void Slider::SetValue(float v) {
    float old = value;
    SetValueWithoutNotify(v);
    if (value != old) onValueChanged.Invoke(value);
}

void Slider::onMove(int dx, int, bool& handled) {
    handled = dx != 0;
    if (!handled || !IsInteractable()) return;
    float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    SetValue(value + float(dx) * step);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (fillRect && fillRect->hasRect()) {
        auto& r = fillRect->rectData();
        r.anchorMin = {0, r.anchorMin.y};
        r.anchorMax = {t, r.anchorMax.y};
    }
    if (handleRect && handleRect->hasRect()) {
        auto& r = handleRect->rectData();
        r.anchorMin = {t, r.anchorMin.y};
        r.anchorMax = {t, r.anchorMax.y};
    }
}

// ---------------- layout ----------------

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

// ---------------- scrolling ----------------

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

// ---------------- selection ----------------

namespace {
// The selection system that the context's widgets answer to: the one that woke or was enabled last.
struct Selection {
    ComponentHandle<EventSystem> current;
};
ComponentHandle<EventSystem>& currentEvents() { return Engine::current().state<Selection>().current; }
}  // namespace

void EventSystem::describe(TypeBuilder<EventSystem>& b) {
    b.field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject)
        .field("repeatDelay", &EventSystem::repeatDelay)
        .field("repeatRate", &EventSystem::repeatRate);
}

EventSystem* EventSystem::current() { return currentEvents().get(); }

void EventSystem::Awake() { currentEvents() = this; }
void EventSystem::OnEnable() { currentEvents() = this; }
void EventSystem::OnDestroy() {
    if (currentEvents() == this) currentEvents().reset();
}
void EventSystem::Start() {
    if (firstSelectedGameObject && !selected_) SetSelectedGameObject(firstSelectedGameObject);
}

void EventSystem::SetSelectedGameObject(GameObject* o) {
    selected_ = o;
    if (o)
        for (GameObject* p = o->parent(); p; p = p->parent())
            if (auto* s = p->getComponent<ScrollRect>()) {
                s->scrollIntoView(o);
                break;
            }
}

void EventSystem::navigate(int dx, int dy) {
    GameObject* cur = selected_.get();
    if (cur && !cur->activeInHierarchy()) cur = nullptr;
    if (cur) {
        if (auto* s = cur->getComponent<Selectable>()) {
            bool handled = false;
            s->onMove(dx, dy, handled);
            if (handled) return;
        }
    }
    auto all = engine().findComponents<Selectable>(false);
    std::vector<Selectable*> cands;
    // Only what a pointer could reach: a widget under a shown menu or end screen is passed over.
    for (auto* s : all)
        if (s->IsInteractable() && !coveredAt(engine(), *s->gameObject(), s->gameObject()->worldRect().center()))
            cands.push_back(s);
    if (cands.empty()) return;
    if (!cur) {
        SetSelectedGameObject(firstSelectedGameObject && firstSelectedGameObject->activeInHierarchy()
                                  ? firstSelectedGameObject
                                  : cands.front()->gameObject());
        return;
    }
    Vec2 from = cur->worldRect().center();
    Selectable* best = nullptr;
    float bestScore = 1e30f;
    for (auto* s : cands) {
        if (s->gameObject() == cur) continue;
        Vec2 to = s->gameObject()->worldRect().center();
        Vec2 d = to - from;
        float along = d.x * float(dx) + d.y * float(dy);
        if (along <= 0.5f) continue;
        float across = std::fabs(dx != 0 ? d.y : d.x);
        float score = along + across * 2;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) SetSelectedGameObject(best->gameObject());
}

void EventSystem::Update() {
    float h = Input::GetAxisRaw("Horizontal"), v = Input::GetAxisRaw("Vertical");
    int dx = h > 0.5f ? 1 : (h < -0.5f ? -1 : 0);
    int dy = v > 0.5f ? 1 : (v < -0.5f ? -1 : 0);
    if (dx != 0 && dy != 0) dy = 0;
    if (dx == 0 && dy == 0) {
        lastDx_ = lastDy_ = 0;
    } else if (dx != lastDx_ || dy != lastDy_) {
        lastDx_ = dx;
        lastDy_ = dy;
        repeatTimer_ = repeatDelay;
        navigate(dx, dy);
    } else {
        repeatTimer_ -= Time::unscaledDeltaTime();
        if (repeatTimer_ <= 0) {
            repeatTimer_ = repeatRate;
            navigate(dx, dy);
        }
    }
    GameObject* selected = selected_.get();
    if (Input::GetButtonDown("Submit") && selected && selected->activeInHierarchy())
        if (auto* s = selected->getComponent<Selectable>()) s->onSubmit();
}

}  // namespace zw
