#pragma once
// Reflection: every component and record type declares its fields and named operations once,
// with member pointers, in a static `describe(zw::TypeBuilder<T>&)`. Scene loading, copying,
// button wiring, messages, delayed invocation and the state dump all read that declaration.
//
// Field value handling is per C++ type through zw::FieldTraits<T> (read from JSON, write to JSON,
// copy with reference remapping). Types that need their own handling specialise FieldTraits.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/core/task.h"

namespace zw {

using Json = nlohmann::json;
class GameObject;
class Component;
struct TypeInfo;

// Maps originals to copies while an object tree is copied, so that references that pointed
// inside the original point inside the copy.
struct CopyMap {
    std::map<const GameObject*, GameObject*> objects;
    std::map<const Component*, Component*> components;
    GameObject* remap(GameObject* o) const;
    Component* remap(Component* c) const;
};

// Collects errors and deferred reference fix-ups while one scene or prefab file is read.
class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}
    virtual ~LoadContext() = default;
    void error(const std::string& what) const;
    const std::string& file() const { return file_; }
    void setFile(std::string f) { file_ = std::move(f); }
    // Place in the file, e.g. "Canvas/Panel: Text.text"; kept by the loader as it walks.
    std::string where;
    int errors = 0;
    std::vector<std::string> messages;  // every error reported, as logged
    // A reference to an object by path, resolved once the whole file has been built.
    virtual void deferObject(const std::string& path, std::function<void(GameObject*)> assign);
    // Actions run after every reference is resolved (button wiring uses it).
    virtual void deferAfterRefs(std::function<void()> action);
    // Values that references still to be fixed up point into, kept alive (and no longer used)
    // until the load has resolved them: a list read twice in one load (a prefab's, then a scene's
    // override of it) leaves the first list's references waiting.
    std::vector<std::shared_ptr<void>> replaced;

protected:
    std::string file_;
};

template <class T, class Enable = void>
struct FieldTraits;  // read(const Json&, T&, LoadContext&) -> bool, write(const T&) -> Json, copy(T&, const T&, const CopyMap&)

// Arguments of named operations and messages: empty, or one value.
using Arg = std::any;

struct FieldInfo {
    std::string name;
    std::function<bool(void* self, const Json& value, LoadContext& ctx)> read;
    std::function<Json(const void* self)> write;
    std::function<void(void* dst, const void* src, const CopyMap& map)> copy;
};

struct OpInfo {
    std::string name;
    bool hasArg = false;
    // Converts a JSON argument (scene wiring) to the operation's parameter type.
    std::function<bool(const Json& value, Arg& out, LoadContext& ctx)> convertArg;
    // Calls the operation; an operation that is a timed sequence is started on the component.
    std::function<void(Component* self, const Arg& arg)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::function<std::unique_ptr<Component>()> create;  // components only
    const TypeInfo* base = nullptr;                       // fields and ops inherited from it
    // Components only: whether the type (or a base below Component) has its own Update or
    // LateUpdate. The per-frame phases call only those that do.
    bool updates = false;
    bool lateUpdates = false;
    // Components only: a job in a scene that components of several types can do ("back key").
    // A type that is in every scene is added, on an object of its own, to each scene loaded by
    // name in which no component does its job (Engine::loadScene).
    std::string role;
    bool inEveryScene = false;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    bool isA(const TypeInfo& other) const;
    template <class F> void forEachField(F&& f) const {
        if (base) base->forEachField(f);
        for (auto& fi : fields) f(fi);
    }
};

// Registry of component types by name.
const TypeInfo* findComponentType(std::string_view name);
std::vector<const TypeInfo*> allComponentTypes();
void registerTypeInfo(const TypeInfo* info);

// Converts an argument to T: exact type, or numeric and bool conversions between int, float, double, bool.
template <class T> bool argAs(const Arg& a, T& out);

template <class T> const TypeInfo& typeOf();

// How a reflected field reaches its owner: components are passed as Component*, records as themselves.
template <class T> T* selfAs(void* self) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(static_cast<Component*>(self));
    else return static_cast<T*>(self);
}
template <class T> const T* selfAs(const void* self) { return selfAs<T>(const_cast<void*>(self)); }

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](void* self, const Json& v, LoadContext& ctx) {
            return FieldTraits<M>::read(v, selfAs<T>(self)->*member, ctx);
        };
        f.write = [member](const void* self) { return FieldTraits<M>::write(selfAs<T>(self)->*member); };
        f.copy = [member](void* dst, const void* src, const CopyMap& map) {
            FieldTraits<M>::copy(selfAs<T>(dst)->*member, selfAs<T>(src)->*member, map);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Operations: void() / Task() / void(P) / Task(P).
    template <class R>
    TypeBuilder& op(std::string name, R (T::*fn)()) {
        OpInfo o;
        o.name = std::move(name);
        o.call = [fn](Component* self, const Arg&) { invoke<R>(self, [&] { return (static_cast<T*>(self)->*fn)(); }); };
        info_.ops.push_back(std::move(o));
        return *this;
    }
    template <class R, class P>
    TypeBuilder& op(std::string name, R (T::*fn)(P)) {
        using V = std::remove_cvref_t<P>;
        OpInfo o;
        o.name = std::move(name);
        o.hasArg = true;
        o.convertArg = [](const Json& v, Arg& out, LoadContext& ctx) {
            V value{};
            if (!FieldTraits<V>::read(v, value, ctx)) return false;
            out = value;
            return true;
        };
        o.call = [fn](Component* self, const Arg& a) {
            V value{};
            if (a.has_value() && !argAs<V>(a, value)) return;
            invoke<R>(self, [&] { return (static_cast<T*>(self)->*fn)(value); });
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    // The job this component does in a scene (see TypeInfo::role).
    TypeBuilder& fills(std::string role) {
        info_.role = std::move(role);
        return *this;
    }
    // The job this component does, in every scene that has nothing else doing it.
    TypeBuilder& inEveryScene(std::string role) {
        info_.inEveryScene = true;
        return fills(std::move(role));
    }

    template <class B>
    TypeBuilder& base() {
        info_.base = &typeOf<B>();
        return *this;
    }

private:
    template <class R, class F>
    static void invoke(Component* self, F&& f);
    TypeInfo& info_;
};

}  // namespace zw
