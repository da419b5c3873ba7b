/*
 * Moves a selection between widgets from the input axes and submits the selected one. Update
 * reduces the axes to a single step direction, times the repeats while it is held, and passes each
 * step to navigate. There the selected widget may use the step itself; otherwise the best widget
 * in that direction is selected. Every change goes through SetSelectedGameObject, which also
 * scrolls the new choice into view.
 */
#include "platform/ui/event_system.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"

namespace zw {

static const Registration<EventSystem> regEvents{"EventSystem"};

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
    // An older system that goes away must not clear a newer one's claim.
    if (currentEvents() == this) currentEvents().reset();
}
void EventSystem::Start() {
    // A selection made before Start wins over the configured one.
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
    // A hidden selection counts as none, so the step picks a starting widget instead of moving
    // from an invisible place.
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
        // Skips what lies behind, level with, or at most half a unit ahead of the current widget.
        if (along <= 0.5f) continue;
        float across = std::fabs(dx != 0 ? d.y : d.x);
        // Sideways distance counts double. Moving right, a widget offset by (100, 0) scores 100
        // and one at (60, 30) scores 60 + 60 = 120, so the straight one wins though it is farther
        // along. On equal scores the earlier candidate stays.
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
    // A diagonal becomes a horizontal step.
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
        // With the default settings a held direction steps at once, again after 0.4 seconds, then
        // about every 0.12, at most once per frame.
        if (repeatTimer_ <= 0) {
            repeatTimer_ = repeatRate;
            navigate(dx, dy);
        }
    }
    // Read after navigate, so a submit in the same frame as a step reaches the newly selected
    // widget.
    GameObject* selected = selected_.get();
    if (Input::GetButtonDown("Submit") && selected && selected->activeInHierarchy())
        if (auto* s = selected->getComponent<Selectable>()) s->onSubmit();
}

}  // namespace zw
