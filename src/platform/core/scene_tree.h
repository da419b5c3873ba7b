#pragma once
// The object tree of one engine context. Every object hangs below one hidden root object, so a
// top-level object is an ordinary child of it: moving, reordering and destroying take the same
// code paths at every level. The root is never found, listed or dumped, and a top-level
// object's parent() is null.
//
// Destroying is deferred while a frame runs: the object stays findable and running until the
// frame's end, when the engine retires it (its components end) and the tree buries it. Buried
// objects are freed with the scene, so a raw pointer that game code kept stays readable until
// then; what engine code holds across frames is a checked handle (handle.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace zw {

class Engine;

class SceneTree {
public:
    explicit SceneTree(Engine& engine);
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    GameObject& root() { return *root_; }
    const std::vector<GameObject*>& topLevel() const { return root_->children(); }

    // A new empty object, the last child of `parent` (null: top level).
    GameObject* create(const std::string& name, GameObject* parent);
    // Puts an object made elsewhere (a copy) as the last child of `parent` (null: top level).
    GameObject* attach(std::unique_ptr<GameObject> o, GameObject* parent);

    // Every object not destroyed, depth first in sibling order; hidden ones (and what is below
    // them) only with includeHidden.
    void forEach(const std::function<void(GameObject&)>& f, bool includeHidden) const;
    // Scene-wide lookups by name or path ("A/B", "/Top/B" from the top level) and by tag.
    GameObject* find(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;

    // Destroys wait here until the end of the frame.
    void queueDestroy(GameObject* o);
    std::vector<GameObject*> takeDestroyQueue() { return std::exchange(pendingDestroy_, {}); }
    bool hasQueuedDestroys() const { return !pendingDestroy_.empty(); }
    // Takes a retired object out of the tree; it is freed with the scene.
    void bury(GameObject& o);

    // Takes the top-level objects out of the tree, but for the survivors of a scene load when
    // keepSurvivors is set. The caller retires them before they are freed.
    std::vector<std::unique_ptr<GameObject>> takeScene(bool keepSurvivors);
    // Frees the buried objects and forgets queued destroys (at a scene load).
    void freeBuried();

    // Counts changes to where objects are or what is laid out: placement, rectangle, shown or
    // hidden, parent and sibling order, components added or switched on or off. A count that has
    // not moved since a layout means the layout would change nothing (layout.h).
    long long placements() const { return placements_; }
    void notePlacement() { ++placements_; }

private:
    std::unique_ptr<GameObject> root_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<std::unique_ptr<GameObject>> buried_;
    long long placements_ = 0;
};

}  // namespace zw
