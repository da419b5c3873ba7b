/*
 * Runs every step of a component's life through one guarded dispatch. Waking lists the shown
 * components below some objects, calls Awake on them, then OnEnable, which also puts each
 * unstarted one on the start queue. runStarts drains that queue, and runUpdates calls only
 * components that have started. The hiding counter is shared by these passes: as long as it stands
 * still, a loop in progress can skip walking up the ancestors of each component.
 */
#include "platform/core/lifecycle.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace zw {

std::string_view stepName(LifecycleStep step) {
    switch (step) {
        case LifecycleStep::Awake: return "Awake";
        case LifecycleStep::OnEnable: return "OnEnable";
        case LifecycleStep::OnDisable: return "OnDisable";
        case LifecycleStep::Start: return "Start";
        case LifecycleStep::Update: return "Update";
        case LifecycleStep::LateUpdate: return "LateUpdate";
        case LifecycleStep::OnDestroy: return "OnDestroy";
    }
    return "?";
}

// The catch ends only the failing step, so the caller's loop goes on to the next component. An
// error in Start of a type named Door is logged as "Error in Door.Start: ...".
void dispatch(Component& c, LifecycleStep step) {
    try {
        switch (step) {
            case LifecycleStep::Awake: c.Awake(); break;
            case LifecycleStep::OnEnable: c.OnEnable(); break;
            case LifecycleStep::OnDisable: c.OnDisable(); break;
            case LifecycleStep::Start: c.Start(); break;
            case LifecycleStep::Update: c.Update(); break;
            case LifecycleStep::LateUpdate: c.LateUpdate(); break;
            case LifecycleStep::OnDestroy: c.OnDestroy(); break;
        }
    } catch (...) {
        logUncaught(c.typeInfo().name + "." + std::string(stepName(step)), std::current_exception());
    }
}

void Lifecycle::componentsBelow(const std::vector<GameObject*>& roots, std::vector<Component*>& out) {
    // Depth first in tree order; a hidden object's subtree is passed over whole.
    std::vector<GameObject*> stack;
    // Pushed in reverse so that the first root is popped first. Roots need the full ancestor
    // check; below them activeSelf is enough, because a parent on the stack is already known to be
    // shown.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if ((*it)->activeInHierarchy()) stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components()) out.push_back(c.get());
        const auto& ch = o->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            if ((*it)->activeSelf()) stack.push_back(*it);
    }
}

void Lifecycle::awake(Component& c) {
    if (c.awoken_) return;
    // Set before the call, so a nested wake during Awake, or an Awake that throws, cannot lead to
    // a second one.
    c.awoken_ = true;
    ++wakes_;
    dispatch(c, LifecycleStep::Awake);
}

void Lifecycle::enable(Component& c) {
    ++wakes_;
    // Set before the call, so that a disable made inside OnEnable still gets its OnDisable.
    c.enabledCalled_ = true;
    dispatch(c, LifecycleStep::OnEnable);
    // A component hidden and shown again before its first frame is queued twice; runStarts skips
    // the second entry because started_ is set by then.
    if (!c.started_) startQueue_.push_back(&c);
}

void Lifecycle::wake(const std::vector<GameObject*>& roots) {
    if (engine_.loading()) return;  // the loader wakes the whole file once it is built
    std::vector<Component*> comps;
    componentsBelow(roots, comps);
    // A step may hide objects further on; only then is each one checked again.
    const long long hidings = hidings_;
    auto stillShown = [&](Component* c) { return hidings_ == hidings || c->gameObject()->activeInHierarchy(); };
    // Two passes, so that each listed component has had its Awake before the first OnEnable of
    // this list. The second pass tests enabled() afresh, since an Awake may have changed it.
    for (Component* c : comps)
        if (stillShown(c)) awake(*c);
    for (Component* c : comps)
        if (c->enabled() && !c->enabledCalled_ && stillShown(c)) enable(*c);
}

void Lifecycle::wake(Component& c) {
    if (engine_.loading() || !c.gameObject()->activeInHierarchy()) return;
    awake(c);
    // The object is tested again because Awake may have hidden it.
    if (c.enabled() && !c.enabledCalled_ && c.gameObject()->activeInHierarchy()) enable(c);
}

std::vector<GameObject*> Lifecycle::disableTree(GameObject& root, bool cancelInvocations) {
    // Raised before any step runs, so that a wake or update loop further up the call stack notices
    // the hiding.
    ++hidings_;
    std::vector<GameObject*> all;
    root.collectSubtree(all);
    for (GameObject* o : all)
        for (auto& c : o->components()) {
            engine_.stopSequences(*c);
            if (cancelInvocations) engine_.cancelInvokes(*c);
            componentDisabled(*c);
        }
    return all;
}

// Delayed calls stay pending while an object is hidden; only retire cancels them.
void Lifecycle::hide(GameObject& root) { disableTree(root, false); }

void Lifecycle::componentEnabled(Component& c) {
    if (engine_.loading() || !c.gameObject()->activeInHierarchy()) return;
    awake(c);
    if (!c.enabledCalled_) enable(c);
}

void Lifecycle::componentDisabled(Component& c) {
    // Pairs each OnDisable with an earlier OnEnable: a component that was never enabled, or is
    // already disabled, gets none.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    dispatch(c, LifecycleStep::OnDisable);
}

void Lifecycle::retire(GameObject& root) {
    std::vector<GameObject*> all = disableTree(root, true);
    for (GameObject* x : all)
        for (auto& c : x->components()) dispatch(*c, LifecycleStep::OnDestroy);
    // Marked only after all the steps, so handles to these objects still resolve during OnDisable
    // and OnDestroy.
    for (GameObject* x : all) x->destroyed_ = true;
}

bool Lifecycle::runStarts() {
    bool any = false;
    // Components made during a Start also start in this frame.
    while (!startQueue_.empty()) {
        // Takes the queue away before iterating, so a Start that queues more fills a fresh vector,
        // which the outer loop picks up next.
        auto queue = std::exchange(startQueue_, {});
        for (Component* c : queue) {
            if (c->started_ || c->gameObject()->destroyed()) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again when it is next enabled
            // Set before the call, so that re-enabling the component inside its own Start does not
            // queue it again.
            c->started_ = true;
            any = true;
            dispatch(*c, LifecycleStep::Start);
        }
    }
    return any;
}

// The components below the shown objects of `list` whose type has the step, in tree order.
void Lifecycle::collectCallees(const std::vector<GameObject*>& list, bool late, std::vector<Component*>& out) {
    for (GameObject* o : list) {
        if (!o->activeSelf() || o->destroyed()) continue;
        for (auto& c : o->components()) {
            const TypeInfo& t = c->typeInfo();
            if ((late ? t.lateUpdates : t.updates) && c->enabled() && c->started_) out.push_back(c.get());
        }
        collectCallees(o->children(), late, out);
    }
}

void Lifecycle::runUpdates(bool late) {
    // The components to call are fixed before the first call: what a step adds waits a frame.
    std::vector<Component*>& callees = updated_[late ? 1 : 0];
    callees.clear();
    collectCallees(engine_.roots(), late, callees);
    const LifecycleStep step = late ? LifecycleStep::LateUpdate : LifecycleStep::Update;
    // A step may hide or destroy objects further on; only then is each object checked again.
    const long long hidings = hidings_;
    for (Component* c : callees) {
        // enabled() is tested for each callee since disabling a component does not raise hidings_.
        // If a step raises it from 4 to 5, the remaining callees also get the ancestor check.
        if (!c->enabled() || (hidings_ != hidings && !c->gameObject()->activeInHierarchy())) continue;
        dispatch(*c, step);
    }
}

bool Lifecycle::needsFrames() const {
    if (!startQueue_.empty()) return true;
    for (const auto& callees : updated_)
        for (const Component* c : callees)
            if (c->enabled() && c->needsFrames()) return true;
    return false;
}

// Stays infinite when no enabled callee asks for a time; waits of 2 and 0.5 seconds give 0.5.
double Lifecycle::nextFrameIn() const {
    double in = std::numeric_limits<double>::infinity();
    for (const auto& callees : updated_)
        for (const Component* c : callees)
            if (c->enabled()) in = std::min(in, c->nextFrameIn());
    return in;
}

void Lifecycle::dropRetired() {
    // Reads the destroyed flag through the object, so this must run before the objects are freed.
    std::erase_if(startQueue_, [](Component* c) { return c->gameObject()->destroyed(); });
    for (auto& callees : updated_) callees.clear();  // what they point to goes with the scene
}

}  // namespace zw
