/*
 * Keeps the object tree by handing ownership between parents, a graveyard and the caller. New
 * objects go in through one adoption step, and the lookups share one preorder walk, so the first
 * match is the one earliest in sibling order. Removal has two stages: a queue of raw pointers,
 * then burial, which moves ownership out of the tree without freeing. Buried objects stay
 * allocated until freeBuried or the tree's own end.
 */
#include "platform/core/scene_tree.h"

#include <algorithm>

namespace zw {

SceneTree::SceneTree(Engine& engine) : root_(std::make_unique<GameObject>("")) {
    root_->engine_ = &engine;
    root_->isRoot_ = true;
}

SceneTree::~SceneTree() = default;

GameObject* SceneTree::create(const std::string& name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(name);
    // The engine pointer is copied from the root, which got it in the constructor; attach does not
    // set it, so an object made elsewhere must bring its own.
    o->engine_ = root_->engine_;
    return attach(std::move(o), parent);
}

GameObject* SceneTree::attach(std::unique_ptr<GameObject> o, GameObject* parent) {
    return (parent ? parent : root_.get())->adoptChild(std::move(o));
}

namespace {
// Preorder from the objects of `list`, each before its children; the children an object has once
// `f` has seen it are the ones walked. Recursion instead of a stack of its own: a walk runs
// several times a frame and allocates nothing.
void walk(const std::vector<GameObject*>& list, const std::function<void(GameObject&)>& f, bool includeHidden) {
    // The count is taken at the start, so siblings appended by `f` are not visited in this pass;
    // the second test guards against a list that shrank.
    for (std::size_t i = 0, n = list.size(); i < n && i < list.size(); ++i) {
        GameObject* o = list[i];
        if (o->destroyed() || (!includeHidden && !o->activeSelf())) continue;
        f(*o);
        walk(o->children(), f, includeHidden);
    }
}
}  // namespace

void SceneTree::forEach(const std::function<void(GameObject&)>& f, bool includeHidden) const {
    walk(root_->children(), f, includeHidden);
}

GameObject* SceneTree::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    bool rooted = path.front() == '/';
    if (rooted) path.remove_prefix(1);
    std::vector<std::string_view> segs;
    while (!path.empty()) {
        size_t s = path.find('/');
        segs.push_back(path.substr(0, s));
        // A trailing slash adds no segment: "A/" gives just "A", while "/" gives none and finds
        // nothing.
        path = s == std::string_view::npos ? std::string_view{} : path.substr(s + 1);
    }
    if (segs.empty()) return nullptr;
    GameObject* found = nullptr;
    forEach(
        [&](GameObject& o) {
            // The walk cannot be stopped early, so later matches are turned away here.
            if (found || o.name != segs.back()) return;
            const GameObject* cur = &o;
            // Matches from the last name upwards: for "A/B" an object B is taken if its parent is
            // A, at whatever depth A lies. "/A/B" also needs A to be top level.
            for (size_t i = segs.size() - 1; i-- > 0;) {
                cur = cur->parent();
                if (!cur || cur->name != segs[i]) return;
            }
            if (rooted && cur->parent()) return;
            found = &o;
        },
        false);
    return found;
}

GameObject* SceneTree::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEach(
        [&](GameObject& o) {
            if (!found && o.tag == tag) found = &o;
        },
        false);
    return found;
}

std::vector<GameObject*> SceneTree::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEach(
        [&](GameObject& o) {
            if (o.tag == tag) out.push_back(&o);
        },
        false);
    return out;
}

void SceneTree::queueDestroy(GameObject* o) {
    if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), o) == pendingDestroy_.end()) pendingDestroy_.push_back(o);
}

void SceneTree::bury(GameObject& o) {
    // Tests the parent_ field because parent() is null for top-level objects, which would then
    // never be buried.
    if (o.parent_)
        if (auto owned = o.parent_->releaseChild(o)) buried_.push_back(std::move(owned));
}

std::vector<std::unique_ptr<GameObject>> SceneTree::takeScene(bool keepSurvivors) {
    std::vector<std::unique_ptr<GameObject>> drop;
    // Walks a copy, since releasing a child changes the root's list.
    for (GameObject* top : std::vector<GameObject*>(root_->children()))
        if (!keepSurvivors || !top->keepOnLoad()) drop.push_back(root_->releaseChild(*top));
    return drop;
}

void SceneTree::freeBuried() {
    pendingDestroy_.clear();
    buried_.clear();
}

}  // namespace zw
