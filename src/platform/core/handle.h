#pragma once
// Checked references to scene objects and their components, for whatever is held across frames
// (the pressed or dragged widget, the selection, a sequence's owner). A handle reads as empty
// once its object is destroyed (at the end of the frame of the destroy) or freed with its scene,
// so a holder never reaches freed memory: it tests the handle, or gets null from get().
#include <memory>

namespace zw {

class GameObject;
class Component;

// What a handle shares with its object: the object while it lives, null once it is freed.
struct ObjectLife {
    GameObject* object = nullptr;
};

class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(GameObject* o);  // NOLINT: a raw pointer becomes a handle where one is stored
    // The object, or null when it is gone or destroyed.
    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { life_.reset(); }
    friend bool operator==(const ObjectHandle& h, const GameObject* o) { return h.get() == o; }

private:
    std::shared_ptr<const ObjectLife> life_;
};

// A component through its object's handle: components live exactly as long as their object.
template <class T>
class ComponentHandle {
public:
    ComponentHandle() = default;
    ComponentHandle(T* c);  // NOLINT
    T* get() const { return object_ ? component_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = {}; }
    friend bool operator==(const ComponentHandle& h, const T* c) { return h.get() == c; }

private:
    ObjectHandle object_;
    T* component_ = nullptr;
};

}  // namespace zw
