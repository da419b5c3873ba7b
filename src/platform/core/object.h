#pragma once
// Scene objects: a tree of named objects, each with a placement, an optional UI rectangle and
// components. Every object is owned by its parent; top-level objects by the scene tree's hidden
// root (scene_tree.h), which parent() does not show.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace zw {

class Component;
class Engine;
struct TypeInfo;

// UI rectangle: anchors and pivot as fractions of the parent's rectangle, anchored position of the
// pivot relative to the anchors' reference point, and size delta (size beyond the anchors' span).
struct RectData {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    friend bool operator==(const RectData&, const RectData&) = default;
};

class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    // --- shown / hidden ---
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool on);

    // --- hierarchy ---
    GameObject* parent() const { return parent_ && !parent_->isRoot_ ? parent_ : nullptr; }
    const std::vector<GameObject*>& children() const { return childView_; }
    int childCount() const { return int(children_.size()); }
    GameObject* child(int i) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    // Moves this object under newParent (nullptr: to the scene's top level). With keepWorld the
    // world position, rotation and scale stay as they were.
    void setParent(GameObject* newParent, bool keepWorld = true);
    bool isChildOf(const GameObject* ancestor) const;
    // Child path from the scene's top level ("Canvas/Panel/Text").
    std::string path() const;

    // Lookup below this object by name or path ("TimerIcon/Bar"); also finds hidden children.
    GameObject* find(std::string_view path) const;

    // --- placement (2D with a z value; rotation is about z, in degrees) ---
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) {
        if (s != scale_) scale_ = s, moved();
    }
    float localRotation() const { return rotation_; }
    void setLocalRotation(float degrees) {
        if (degrees != rotation_) rotation_ = degrees, moved();
    }
    Vec3 position() const;  // world
    void setPosition(Vec3 world);
    float rotation() const;  // world
    void setRotation(float worldDegrees);
    Vec3 lossyScale() const;
    // Maps a point from this object's local space to world space and back.
    Vec2 localToWorld(Vec2 p) const;
    Vec2 worldToLocal(Vec2 p) const;
    // Turns this object about a world point by degrees (placement and rotation).
    void rotateAround(Vec2 worldPoint, float degrees);

    // --- UI rectangle ---
    bool hasRect() const { return hasRect_; }
    void setHasRect(bool on) {
        if (on != hasRect_) hasRect_ = on, moved();
    }
    // For writing: counts as a change of placement (read through a const object instead).
    RectData& rectData() {
        moved();
        return rect_;
    }
    const RectData& rectData() const { return rect_; }
    Vec2 anchoredPosition() const { return rect_.anchoredPosition; }
    void setAnchoredPosition(Vec2 p) {
        if (p != rect_.anchoredPosition) rect_.anchoredPosition = p, moved();
    }
    Vec2 sizeDelta() const { return rect_.sizeDelta; }
    void setSizeDelta(Vec2 s) {
        if (s != rect_.sizeDelta) rect_.sizeDelta = s, moved();
    }
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    // The rectangle in this object's own local space (pivot at the origin).
    Rect localRect() const;
    // The rectangle's size after anchors (what a renderer draws before scaling).
    Vec2 rectSize() const;
    // The rectangle's bounds in world space (axis-aligned, rotation ignored for the box).
    Rect worldRect() const;

    // --- components ---
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* addComponent(const TypeInfo& type);
    template <class T>
    T* addComponent();
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeHidden = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeHidden = false) const;
    Component* getComponent(const TypeInfo& type) const;

    // --- life ---
    bool destroyed() const { return destroyed_; }
    bool keepOnLoad() const { return keepOnLoad_; }
    Engine* engine() const { return engine_; }

private:
    friend class Engine;
    friend class SceneTree;
    friend class Lifecycle;
    friend class SceneLoader;
    friend class ObjectHandle;
    // Shared with the handles to this object; made when the first handle is.
    const std::shared_ptr<ObjectLife>& life() const;
    mutable std::shared_ptr<ObjectLife> life_;
    Rect parentLocalRect() const;
    // Tells the tree that something the layout or the picture depends on changed (scene_tree.h).
    void moved();
    // Puts a child in at the end, or takes one out (null if it is not a child of this object).
    GameObject* adoptChild(std::unique_ptr<GameObject> child);
    std::unique_ptr<GameObject> releaseChild(GameObject& child);
    void rebuildChildView();
    void collectSubtree(std::vector<GameObject*>& out);
    // Shown or hidden in the hierarchy by a change of its own or an ancestor's: the lifecycle hears of it.
    void hierarchyActivityChanged(bool wasActive);

    Engine* engine_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<GameObject*> childView_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyed_ = false;
    bool keepOnLoad_ = false;
    bool isRoot_ = false;
    bool hasRect_ = false;
    RectData rect_;
    Vec3 position_{};  // local position for objects without a rectangle; z for those with one
    Vec3 scale_{1, 1, 1};
    float rotation_ = 0;
};

}  // namespace zw

#include "platform/core/component.h"

namespace zw {

template <class T>
ComponentHandle<T>::ComponentHandle(T* c) : object_(c ? c->gameObject() : nullptr), component_(c) {}

template <class T>
T* GameObject::addComponent() {
    return static_cast<T*>(addComponent(typeOf<T>()));
}

template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeHidden) const {
    if (!includeHidden && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : childView_)
        if (auto* t = ch->getComponentInChildren<T>(includeHidden)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeHidden) const {
    std::vector<T*> out;
    if (!includeHidden && !activeInHierarchy()) return out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* ch : childView_) {
        auto sub = ch->getComponentsInChildren<T>(includeHidden);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

}  // namespace zw
