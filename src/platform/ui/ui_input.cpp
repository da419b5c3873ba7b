#include "platform/ui/ui_input.h"

#include "platform/core/frame_hooks.h"
#include "platform/input/input.h"
#include "platform/ui/widgets.h"

namespace zw {
namespace {

std::function<bool()> g_blocked;
GameObject* g_pressedOn = nullptr;  // the selectable under the pointer when it went down
ScrollRect* g_dragScroll = nullptr;
Slider* g_dragSlider = nullptr;
Vec2 g_pressPos{};
bool g_dragging = false;
long long g_pressFrame = -1;
bool g_pressByTouch = false;  // a finger, not a mouse: nothing hovers once it lifts

bool clippedAway(const GameObject& o, Vec2 p) {
    for (GameObject* a = o.parent(); a; a = a->parent())
        if (a->getComponent<ScrollRect>() && !a->worldRect().contains(p)) return true;
    return false;
}

template <class T> T* inParents(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

void setSliderFromPointer(Slider& s, Vec2 p) {
    Rect r = s.gameObject()->worldRect();
    if (r.w <= 0) return;
    s.setNormalizedValue(clamp01((p.x - r.x) / r.w));
}

const int g_hook = addFrameHook([] {
    InputDevice::advanceAxes();
    if (Engine* e = Engine::currentOrNull()) processPointer(*e);
});

}  // namespace

void setPointerBlocker(std::function<bool()> blocked) { g_blocked = std::move(blocked); }

GameObject* hitTest(Engine& e, Vec2 p) {
    GameObject* top = nullptr;
    e.forEachObject([&](GameObject& o) {
        if (!o.hasRect()) return;
        auto* g = o.getComponent<Graphic>();
        if (!g || !g->enabled() || !g->raycastTarget) return;
        if (!o.worldRect().contains(p) || clippedAway(o, p)) return;
        top = &o;  // later in drawing order is on top
    }, false);
    return top;
}

bool coveredAt(Engine& e, const GameObject& o, Vec2 p) {
    bool past = false, covered = false;
    e.forEachObject([&](GameObject& x) {
        if (&x == &o) past = true;
        if (!past || covered || &x == &o || x.isChildOf(&o) || !x.hasRect()) return;
        auto* g = x.getComponent<Graphic>();
        if (g && g->enabled() && g->raycastTarget && x.worldRect().contains(p) && !clippedAway(x, p)) covered = true;
    }, false);
    return covered;
}

Vec2 tapPoint(const GameObject& o) { return o.worldRect().center(); }

void processPointer(Engine& e) {
    (void)g_hook;
    if (g_pressedOn && g_pressedOn->destroyed()) g_pressedOn = nullptr;
    if (g_blocked && g_blocked()) {
        g_pressedOn = nullptr;
        g_dragScroll = nullptr;
        g_dragSlider = nullptr;
        return;
    }
    layoutScene(e);
    // An idle pointer changes nothing: no hit test, and the hover state stays as it is.
    const bool idle = Input::GetAxisRaw("Mouse X") == 0 && Input::GetAxisRaw("Mouse Y") == 0 &&
                      !Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0) && Input::mouseWheel() == 0;
    if (idle) return;
    Vec2 p = Input::mousePosition();
    GameObject* hit = hitTest(e, p);
    // Hover state for drawing.
    Selectable* over = hit ? inParents<Selectable>(hit) : nullptr;
    for (auto* s : e.findComponents<Selectable>(false)) s->hovered = (s == over);

    if (float w = Input::mouseWheel(); w != 0 && hit)
        if (auto* sc = inParents<ScrollRect>(hit)) sc->scrollBy({0, -w * sc->scrollSensitivity});

    if (Input::GetMouseButtonDown(0)) {
        g_pressPos = p;
        g_dragging = false;
        g_pressFrame = e.frameCount();
        g_pressByTouch = Input::touchCount() > 0;
        g_pressedOn = nullptr;
        g_dragScroll = hit ? inParents<ScrollRect>(hit) : nullptr;
        g_dragSlider = nullptr;
        if (over && over->IsInteractable()) {
            g_pressedOn = over->gameObject();
            over->pressed = true;
            if (auto* sl = dynamic_cast<Slider*>(over)) {
                g_dragSlider = sl;
                setSliderFromPointer(*sl, p);
            }
        }
    }
    if (Input::GetMouseButton(0) && g_pressFrame >= 0) {
        Vec2 d = Input::mousePosition() - g_pressPos;
        if (!g_dragging && (d.x * d.x + d.y * d.y) > 100) g_dragging = true;
        if (g_dragSlider) setSliderFromPointer(*g_dragSlider, p);
        else if (g_dragging && g_dragScroll) {
            g_dragScroll->scrollBy({Input::GetAxisRaw("Mouse X"), Input::GetAxisRaw("Mouse Y")});
            if (g_pressedOn)
                if (auto* s = g_pressedOn->getComponent<Selectable>()) s->pressed = false;
            g_pressedOn = nullptr;  // a drag that scrolls is not a click
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        GameObject* pressed = g_pressedOn;
        g_pressedOn = nullptr;
        g_dragSlider = nullptr;
        g_dragScroll = nullptr;
        g_pressFrame = -1;
        for (auto* s : e.findComponents<Selectable>(false)) {
            s->pressed = false;
            // A lifted finger points at nothing: the tapped answer must not look chosen next time.
            if (g_pressByTouch) s->hovered = false;
        }
        g_pressByTouch = false;
        if (pressed && over && over->gameObject() == pressed && !pressed->destroyed()) {
            if (auto* b = dynamic_cast<Button*>(over)) {
                // Clicking takes the selection away from keyboard play, as a pointer user expects.
                if (auto* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
                b->onSubmit();
            }
        }
    }
}

}  // namespace zw
