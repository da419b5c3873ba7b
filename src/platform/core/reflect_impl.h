#pragma once
// Template parts of the reflection that need the Component class complete.
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"

namespace zw {

template <class T>
const TypeInfo& typeOf() {
    static TypeInfo* info = [] {
        auto* ti = new TypeInfo();
        TypeBuilder<T> b(*ti);
        T::describe(b);
        ti->type = typeid(T);
        if constexpr (std::is_base_of_v<Component, T>) {
            // &T::Update names the class that declares it: Component itself when T has none.
            ti->updates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
            ti->lateUpdates = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        }
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            ti->create = [] { return std::unique_ptr<Component>(new T()); };
        }
        return ti;
    }();
    return *info;
}

// The component as a T when its declared type is T or names T among its bases; null otherwise.
// Cheaper than dynamic_cast where every frame asks it of every component.
template <class T>
T* declaredAs(Component* c) {
    return c && c->typeInfo().isA(typeOf<T>()) ? static_cast<T*>(c) : nullptr;
}

template <class T>
Registration<T>::Registration(const char* name) {
    auto& ti = const_cast<TypeInfo&>(typeOf<T>());
    ti.name = name;
    registerTypeInfo(&ti);
}

template <class T>
template <class R, class F>
void TypeBuilder<T>::invoke(Component* self, F&& f) {
    if constexpr (std::is_same_v<R, Task>) {
        self->StartCoroutine(f());
    } else {
        f();
    }
}

template <class T>
bool argAs(const Arg& a, T& out) {
    if (auto* p = std::any_cast<T>(&a)) {
        out = *p;
        return true;
    }
    if constexpr (std::is_arithmetic_v<T>) {
        if (auto* p = std::any_cast<int>(&a)) {
            out = T(*p);
            return true;
        }
        if (auto* p = std::any_cast<float>(&a)) {
            out = T(*p);
            return true;
        }
        if (auto* p = std::any_cast<double>(&a)) {
            out = T(*p);
            return true;
        }
        if (auto* p = std::any_cast<bool>(&a)) {
            out = T(*p);
            return true;
        }
    }
    if constexpr (std::is_same_v<T, std::string>) {
        if (auto* p = std::any_cast<const char*>(&a)) {
            out = *p;
            return true;
        }
    }
    return false;
}

}  // namespace zw

#include "platform/core/field_traits.h"
