#pragma once
// UI events (a button's click, a slider's value change): handlers added in code, plus bindings
// from scene data that name a target object, a component type, an operation and an optional
// argument: {"target": "@Path", "component": "OWLGameController", "op": "ChooseAnswer", "arg": 0}.
// A binding without "arg" on an event that carries a value (a slider) passes that value on.
// The component name "GameObject" with the op "SetActive" shows or hides the target object itself.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/field_traits.h"

namespace zw {

inline constexpr const char* kObjectBindingComponent = "GameObject";

struct Binding {
    GameObject* target = nullptr;
    std::string component;
    std::string op;
    Json argJson;  // as written; converted when the scene is built
    Arg arg;       // converted argument; empty means "pass the event's value"
    bool hasArg = false;
    bool valid = false;  // resolved to an existing operation
};

template <>
struct FieldTraits<Binding> {
    static bool read(const Json& v, Binding& out, LoadContext& ctx);
    static Json write(const Binding& b);
    static void copy(Binding& d, const Binding& s, const CopyMap& m) {
        d = s;
        d.target = m.remap(s.target);
    }
};

// Calls the binding's operation; when it names no component, every component of the target
// that has the operation receives it. The event value is passed when the binding has no argument.
void invokeBinding(const Binding& b, const Arg& eventValue);

class UIEvent {
public:
    std::vector<Binding> bindings;  // from scene data, kept when the object is copied
    void AddListener(std::function<void(const Arg&)> f) { listeners_.push_back(std::move(f)); }
    // Removes the handlers added in code; scene bindings stay, as they are part of the layout.
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(const Arg& value = {}) const;
    size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<std::function<void(const Arg&)>> listeners_;
};

template <>
struct FieldTraits<UIEvent> {
    static bool read(const Json& v, UIEvent& out, LoadContext& ctx) {
        return FieldTraits<std::vector<Binding>>::read(v, out.bindings, ctx);
    }
    static Json write(const UIEvent& e) { return FieldTraits<std::vector<Binding>>::write(e.bindings); }
    static void copy(UIEvent& d, const UIEvent& s, const CopyMap& m) {
        FieldTraits<std::vector<Binding>>::copy(d.bindings, s.bindings, m);
    }
};

}  // namespace zw
