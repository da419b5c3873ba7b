#pragma once
// Components: the behaviour attached to scene objects. The engine calls, in this order for a
// scene: Awake for every component of the scene, then OnEnable, then each Start right before that
// component's first Update; Update once per frame while the object is shown and the component
// enabled; OnDisable when hidden; OnDestroy when destroyed (lifecycle.h). An error escaping any
// of them is logged under the component's name and the load or frame goes on.
//
// A component type declares itself with
//     static void describe(zw::TypeBuilder<MyType>& b) { b.field("speed", &MyType::speed).op("Go", &MyType::Go); }
// and is registered once in its .cpp with  `static const zw::Registration<MyType> reg{"MyType"};`.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/task.h"

namespace zw {

class GameObject;
class Engine;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

    // Whether this component's Update or LateUpdate needs the next frame on time: asked after a
    // frame by a loop that sleeps while nothing in the game moves. By default, whether the type
    // has an Update or LateUpdate at all. A type whose steps only react (to input, or to what
    // another step changed, which makes that frame busy) or only move towards a rest says
    // no while it has nothing under way; one that integrates time keeps saying yes.
    virtual bool needsFrames() const;
    // For a type that needs a frame now and then rather than every frame: asked after a frame in
    // which needsFrames() said no, the seconds of scaled time until it needs its next one
    // (infinity, the default: only when something else happens). The loop sleeps until then.
    virtual double nextFrameIn() const;

    GameObject* gameObject() const { return object_; }
    const TypeInfo& typeInfo() const { return *type_; }
    Engine& engine() const;

    // A disabled component gets no OnEnable, Start or Update; its object stays as it is.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Shown in the hierarchy and enabled.
    bool isActiveAndEnabled() const;

    // Timed sequences owned by this component; they die when its object is hidden or destroyed.
    void StartCoroutine(Task task);
    void StopAllCoroutines();
    int runningCoroutines() const;

    // Runs the named operation of this component once, after `delay` seconds of scaled time.
    void Invoke(const std::string& op, float delay);
    void CancelInvoke();
    bool IsInvoking() const;

    // Calls the named operation on every component of this component's object.
    bool SendMessage(const std::string& op, const Arg& arg = {}) const;

    // Calls one of this component's own operations by name. Returns false when it has none.
    bool call(const std::string& op, const Arg& arg = {});

private:
    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;
    friend class SceneLoader;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
};

// Calls the named operation on every component of `target` that has it; a timed sequence is
// started. A message that no component receives writes an error to the log. Returns whether any did.
bool sendMessage(GameObject& target, const std::string& op, const Arg& arg = {});

template <class T>
struct Registration {
    explicit Registration(const char* name);
};

}  // namespace zw

#include "platform/core/reflect_impl.h"
