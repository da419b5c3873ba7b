#pragma once
// The component lifecycle of one engine context, through one guarded dispatch.
//
// For a built scene (or a copy made during play): Awake for every component of it, then
// OnEnable for every enabled one; Start runs for each right before its first Update. Order is
// tree order, parent before child. Showing an object wakes what below it never woke and
// enables what is enabled; hiding it stops its components' sequences and calls OnDisable.
// Destroying calls OnDisable for the whole tree, then OnDestroy.
//
// Every step goes through dispatch(): an error that escapes a component's step is logged under
// its name ("Error in Type.Start: ...") and whatever called it (a load, a frame) goes on.
#include <string_view>
#include <vector>

namespace zw {

class Component;
class Engine;
class GameObject;

enum class LifecycleStep { Awake, OnEnable, OnDisable, Start, Update, LateUpdate, OnDestroy };
std::string_view stepName(LifecycleStep step);

// Calls one step of one component; an error escaping it is logged and goes no further.
void dispatch(Component& c, LifecycleStep step);

class Lifecycle {
public:
    explicit Lifecycle(Engine& engine) : engine_(engine) {}

    // Awake for the components below these objects that are shown and never woke, then
    // OnEnable for those enabled and not yet enabled; each is queued to start.
    void wake(const std::vector<GameObject*>& roots);
    void wake(Component& c);  // one component added during play
    // An object that was shown is hidden: its components' sequences stop, OnDisable runs.
    void hide(GameObject& root);
    void componentEnabled(Component& c);
    void componentDisabled(Component& c);
    // Before a tree is freed: its sequences and delayed calls end, OnDisable, then OnDestroy.
    void retire(GameObject& root);

    // Start for every queued component that is shown and enabled; one hidden or disabled
    // before its first frame stays unstarted until it is shown (it is queued again then).
    // Returns whether any component started.
    bool runStarts();
    // Update (or LateUpdate) for the components whose type has one, on shown objects.
    void runUpdates(bool late);
    // Forgets queued starts of objects that are gone (a scene load).
    void dropRetired();

    // After a frame in which nothing was hidden, destroyed or loaded: whether a component waits
    // to start, or one of those that this frame's updates called needs the next frame.
    bool needsFrames() const;
    // The scaled seconds until the first of those components asks for its next frame (nextFrameIn).
    double nextFrameIn() const;
    // Counts hidings, retirements and wakes: a frame that changes it changed the shown tree.
    long long treeChanges() const { return hidings_ + wakes_; }

private:
    void awake(Component& c);   // once per component
    void enable(Component& c);  // OnEnable, and queued to start if it has not
    // Stops the sequences (and for a tree that goes, the delayed calls) of every component below
    // root and calls OnDisable; returns the objects, root first.
    std::vector<GameObject*> disableTree(GameObject& root, bool cancelInvocations);
    static void collectCallees(const std::vector<GameObject*>& list, bool late, std::vector<Component*>& out);
    static void componentsBelow(const std::vector<GameObject*>& roots, std::vector<Component*>& out);
    Engine& engine_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> updated_[2];  // this frame's Update and LateUpdate callees
    long long hidings_ = 0;               // counts hide() and retire() calls
    long long wakes_ = 0;                 // counts components woken or enabled
};

}  // namespace zw
