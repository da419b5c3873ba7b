#include "platform/ui/ui_input.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/ui/widgets.h"

namespace zw {
namespace {

// What the pointer of one context holds between frames.
struct PointerState {
    ObjectHandle pressedOn;  // the selectable under the pointer when it went down
    ComponentHandle<ScrollRect> dragScroll;
    ComponentHandle<Slider> dragSlider;
    Vec2 pressPos{};
    bool dragging = false;
    bool held = false;          // a press is going on
    bool byTouch = false;       // a finger, not a mouse: nothing hovers once it lifts
    bool gesture = false;       // a second finger came down: a pinch or a pan, never a tap
    long long pressScene = -1;  // the scene load count when it went down
};

// The pointer's steps run over every shown object while the pointer moves: they find the
// widget kinds by their declared type, not by a cast of every component.
template <class T>
T* declared(const GameObject& o) {
    for (auto& c : o.components())
        if (auto* t = declaredAs<T>(c.get())) return t;
    return nullptr;
}

std::vector<Selectable*> shownSelectables(Engine& e) {
    std::vector<Selectable*> out;
    e.forEachObject(
        [&](GameObject& o) {
            for (auto& c : o.components())
                if (auto* s = declaredAs<Selectable>(c.get())) out.push_back(s);
        },
        false);
    return out;
}

bool clippedAway(const GameObject& o, Vec2 p) {
    for (GameObject* a = o.parent(); a; a = a->parent())
        if (declared<ScrollRect>(*a) && !a->worldRect().contains(p)) return true;
    return false;
}

template <class T>
T* inParents(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* t = declared<T>(*o)) return t;
    return nullptr;
}

void setSliderFromPointer(Slider& s, Vec2 p) {
    Rect r = s.gameObject()->worldRect();
    if (r.w <= 0) return;
    s.setNormalizedValue(clamp01((p.x - r.x) / r.w));
}

}  // namespace

Rect touchArea(const Rect& r, float least) {
    Rect t = r;
    if (t.w < least) t.x -= (least - t.w) / 2, t.w = least;
    if (t.h < least) t.y -= (least - t.h) / 2, t.h = least;
    return t;
}

GameObject* hitTest(Engine& e, Vec2 p) {
    // The topmost graphic under the point; past it, a control drawn later whose drawn rectangle
    // is smaller than a fingertip and whose touch area, grown around it, holds the point (the
    // nearest one, when several do). A control's own rectangle wins over a neighbour's grown
    // area, unless the neighbour sits on it (a button on a screen that is a button itself), and
    // nothing grows past what is drawn over it.
    const float least = e.screen().minTouch();
    GameObject* top = nullptr;
    GameObject* grown = nullptr;
    float grownDistance = 0;
    e.forEachObject(
        [&](GameObject& o) {
            if (!o.hasRect()) return;
            auto* g = declared<Graphic>(o);
            if (!g || !g->enabled() || !g->raycastTarget) return;
            const Rect r = o.worldRect();
            if (r.contains(p)) {
                if (clippedAway(o, p)) return;
                top = &o;  // later in drawing order is on top
                grown = nullptr;
                return;
            }
            if (!touchArea(r, least).contains(p)) return;
            auto* s = declared<Selectable>(o);
            if (!s || !s->IsInteractable() || clippedAway(o, p)) return;
            const float dx = std::max({r.x - p.x, 0.0f, p.x - r.x - r.w}), dy = std::max({r.y - p.y, 0.0f, p.y - r.y - r.h});
            const float d = dx * dx + dy * dy;
            if (!grown || d < grownDistance) grown = &o, grownDistance = d;
        },
        false);
    if (grown) {
        Selectable* onTop = top ? inParents<Selectable>(top) : nullptr;
        if (!onTop || !onTop->IsInteractable()) return grown;
        const Rect under = onTop->gameObject()->worldRect(), small = grown->worldRect();
        if (under.contains(small.min()) && under.contains(small.max())) return grown;
    }
    return top;
}

Selectable* selectableAt(Engine& e, Vec2 p) {
    GameObject* hit = hitTest(e, p);
    return hit ? inParents<Selectable>(hit) : nullptr;
}

bool coveredAt(Engine& e, const GameObject& o, Vec2 p) {
    bool past = false, covered = false;
    e.forEachObject(
        [&](GameObject& x) {
            if (&x == &o) past = true;
            if (!past || covered || &x == &o || x.isChildOf(&o) || !x.hasRect()) return;
            auto* g = declared<Graphic>(x);
            if (g && g->enabled() && g->raycastTarget && x.worldRect().contains(p) && !clippedAway(x, p)) covered = true;
        },
        false);
    return covered;
}

Vec2 tapPoint(const GameObject& o) { return o.worldRect().center(); }

std::optional<Vec2> tapPointOf(Engine& e, std::string_view path) {
    GameObject* o = e.find(path);
    if (!o) return std::nullopt;
    layoutScene(e);
    return tapPoint(*o);
}

void releasePointer(Engine& e) {
    PointerState& ps = e.state<PointerState>();
    if (GameObject* held = ps.pressedOn.get())
        if (auto* s = declared<Selectable>(*held)) s->pressed = false;
    ps = {};
}

void processPointer(Engine& e) {
    PointerState& ps = e.state<PointerState>();
    if (ps.held && ps.pressScene != e.sceneLoadCount()) ps = {};  // pressed in a scene that is gone
    layoutScene(e);
    // An idle pointer changes nothing: no hit test, and the hover state stays as it is.
    const bool idle = Input::GetAxisRaw("Mouse X") == 0 && Input::GetAxisRaw("Mouse Y") == 0 && !Input::GetMouseButton(0) &&
                      !Input::GetMouseButtonUp(0) && Input::mouseWheel() == 0;
    if (idle) return;
    Vec2 p = Input::mousePosition();
    GameObject* hit = hitTest(e, p);
    // Hover state for drawing.
    Selectable* over = hit ? inParents<Selectable>(hit) : nullptr;
    for (auto* s : shownSelectables(e)) s->hovered = (s == over);

    if (float w = Input::mouseWheel(); w != 0 && hit)
        if (auto* sc = inParents<ScrollRect>(hit)) sc->scrollBy({0, -w * sc->scrollSensitivity});

    if (Input::GetMouseButtonDown(0)) {
        ps = {};
        ps.pressPos = p;
        ps.held = true;
        ps.byTouch = Input::touchCount() > 0;
        ps.pressScene = e.sceneLoadCount();
        ps.dragScroll = hit ? inParents<ScrollRect>(hit) : nullptr;
        if (over && over->IsInteractable()) {
            ps.pressedOn = over->gameObject();
            over->pressed = true;
            if (auto* sl = declaredAs<Slider>(over)) {
                ps.dragSlider = sl;
                setSliderFromPointer(*sl, p);
            }
        }
    }
    // Two fingers on the screen are the browser's zoom or pan: what the first one pressed is let
    // go without a click, and nothing is dragged until every finger has lifted.
    if (ps.held && !ps.gesture && Input::touchCount() > 1) {
        ps.gesture = true;
        if (GameObject* held = ps.pressedOn.get())
            if (auto* s = declared<Selectable>(*held)) s->pressed = false;
        ps.pressedOn.reset();
        ps.dragSlider = {};
        ps.dragScroll = {};
    }
    if (Input::GetMouseButton(0) && ps.held && !ps.gesture) {
        Vec2 d = Input::mousePosition() - ps.pressPos;
        if (!ps.dragging && (d.x * d.x + d.y * d.y) > 100) ps.dragging = true;
        if (Slider* slider = ps.dragSlider.get()) {
            setSliderFromPointer(*slider, p);
        } else if (ScrollRect* scroll = ps.dragScroll.get(); scroll && ps.dragging) {
            scroll->scrollBy({Input::GetAxisRaw("Mouse X"), Input::GetAxisRaw("Mouse Y")});
            if (GameObject* held = ps.pressedOn.get())
                if (auto* s = declared<Selectable>(*held)) s->pressed = false;
            ps.pressedOn.reset();  // a drag that scrolls is not a click
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        GameObject* pressed = ps.pressedOn.get();
        const bool byTouch = ps.byTouch;
        ps = {};
        for (auto* s : shownSelectables(e)) {
            s->pressed = false;
            // A lifted finger points at nothing: the tapped answer must not look chosen next time.
            if (byTouch) s->hovered = false;
        }
        if (pressed && over && over->gameObject() == pressed) {
            if (auto* b = declaredAs<Button>(over)) {
                // Clicking takes the selection away from keyboard play, as a pointer user expects.
                if (auto* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
                b->onSubmit();
            }
        }
    }
}

}  // namespace zw
