#pragma once
// How each C++ field type is read from scene JSON, written to a dump and copied.
// References to objects are written "@Path/To/Object" (resolved once the file is built); null is empty.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace zw {

class GameObject;
std::string objectRefText(const GameObject* o);
const std::string& objectName(const GameObject* o);  // "@path", or null when o is null
// Defers an object reference; reports a wrong JSON type as an error. Returns false on a bad value.
bool readObjectRef(const Json& v, LoadContext& ctx, std::function<void(GameObject*)> assign);
// Finds the component of `type` (or a derived one) on an object, for component references.
Component* findComponentOn(GameObject* o, const TypeInfo& type);
std::string jsonTypeName(const Json& v);

template <class T>
concept DescribedRecord = requires(TypeBuilder<T>& b) { T::describe(b); } && !std::is_base_of_v<Component, T>;

// Reads a reference to a packaged asset by name: null is none; a name that finds nothing is an error.
template <class Ref, class Load>
bool readAssetName(const Json& v, Ref& out, LoadContext& ctx, const char* noun, Load&& load) {
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    if (!v.is_string()) {
        ctx.error(std::string("expected the name of a ") + noun + ", got " + jsonTypeName(v));
        return false;
    }
    out = load(v.get<std::string>());
    if (!out) {
        ctx.error(std::string("missing ") + noun + " '" + v.get<std::string>() + "'");
        return false;
    }
    return true;
}

template <class T>
bool typeError(const Json& v, LoadContext& ctx, const char* expected) {
    ctx.error(std::string("expected ") + expected + ", got " + jsonTypeName(v));
    return false;
}

// A JSON number as T when it is one that T holds exactly (integers) or within range (floats).
template <class T>
std::optional<T> numberAs(const Json& v) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    using L = std::numeric_limits<T>;
    if constexpr (std::is_integral_v<T>) {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u <= std::uint64_t(L::max())) return T(u);
        } else if (v.is_number_integer()) {
            auto i = v.get<std::int64_t>();
            if (std::in_range<T>(i)) return T(i);
        } else if (v.is_number_float()) {
            // Whole values written with a fraction ("3.0") count; the bounds are exact powers of two.
            double d = v.get<double>();
            if (d == std::floor(d) && d >= double(L::min()) && d < double(L::max()) + 1.0) return T(d);
        }
        return std::nullopt;
    } else {
        if (!v.is_number()) return std::nullopt;
        double d = v.get<double>();
        if (!(std::abs(d) <= double(L::max()))) return std::nullopt;
        return T(d);
    }
}

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static bool read(const Json& v, T& out, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) return typeError<T>(v, ctx, "a boolean");
            out = v.get<bool>();
        } else {
            std::optional<T> n = numberAs<T>(v);
            if (!n) {
                const char* what = std::is_integral_v<T> ? "an integer" : "a number";
                if (v.is_number()) ctx.error(std::string("expected ") + what + " within range, got " + v.dump());
                else typeError<T>(v, ctx, what);
                return false;
            }
            out = *n;
        }
        return true;
    }
    static Json write(const T& v) { return v; }
    static void copy(T& dst, const T& src, const CopyMap&) { dst = src; }
};

template <>
struct FieldTraits<std::string> {
    static bool read(const Json& v, std::string& out, LoadContext& ctx) {
        if (v.is_null()) {
            out.clear();
            return true;
        }
        if (!v.is_string()) return typeError<std::string>(v, ctx, "a string");
        out = v.get<std::string>();
        return true;
    }
    static Json write(const std::string& v) { return v; }
    static void copy(std::string& dst, const std::string& src, const CopyMap&) { dst = src; }
};

template <class T>
bool readFloatArray(const Json& v, float* out, int n, LoadContext& ctx, const char* what) {
    if (!v.is_array() || int(v.size()) < 2 || int(v.size()) > n) return typeError<T>(v, ctx, what);
    for (int i = 0; i < int(v.size()); ++i) {
        std::optional<float> f = numberAs<float>(v[i]);
        if (!f) return typeError<T>(v, ctx, what);
        out[i] = *f;
    }
    return true;
}

template <>
struct FieldTraits<Vec2> {
    static bool read(const Json& v, Vec2& out, LoadContext& ctx) {
        float f[2] = {out.x, out.y};
        if (!readFloatArray<Vec2>(v, f, 2, ctx, "[x, y]")) return false;
        out = {f[0], f[1]};
        return true;
    }
    static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
    static void copy(Vec2& d, const Vec2& s, const CopyMap&) { d = s; }
};

template <>
struct FieldTraits<Vec3> {
    static bool read(const Json& v, Vec3& out, LoadContext& ctx) {
        float f[3] = {out.x, out.y, out.z};
        if (!readFloatArray<Vec3>(v, f, 3, ctx, "[x, y, z]")) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
    static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void copy(Vec3& d, const Vec3& s, const CopyMap&) { d = s; }
};

// Colours: [r, g, b] or [r, g, b, a] with 0..1 components, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
    static bool read(const Json& v, Color& out, LoadContext& ctx);
    static Json write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void copy(Color& d, const Color& s, const CopyMap&) { d = s; }
};

template <>
struct FieldTraits<GameObject*> {
    static bool read(const Json& v, GameObject*& out, LoadContext& ctx) {
        return readObjectRef(v, ctx, [&out](GameObject* o) { out = o; });
    }
    static Json write(GameObject* const& o) { return o ? Json(objectRefText(o)) : Json(nullptr); }
    static void copy(GameObject*& d, GameObject* const& s, const CopyMap& m) { d = m.remap(s); }
};

// A reference to a component of type T on the referenced object.
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool read(const Json& v, T*& out, LoadContext& ctx) {
        std::string where = ctx.where;
        return readObjectRef(v, ctx, [&out, &ctx, where](GameObject* o) {
            out = nullptr;
            if (!o) return;
            out = dynamic_cast<T*>(findComponentOn(o, typeOf<T>()));
            if (!out) {
                std::string saved = ctx.where;
                ctx.where = where;
                ctx.error("object '" + objectName(o) + "' has no " + typeOf<T>().name);
                ctx.where = saved;
            }
        });
    }
    static Json write(T* const& c) { return c ? Json(objectRefText(c->gameObject())) : Json(nullptr); }
    static void copy(T*& d, T* const& s, const CopyMap& m) { d = static_cast<T*>(m.remap(s)); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static bool read(const Json& v, std::vector<T>& out, LoadContext& ctx) {
        if (!v.is_null() && !v.is_array()) return typeError<std::vector<T>>(v, ctx, "an array");
        if (!out.empty()) ctx.replaced.push_back(std::make_shared<std::vector<T>>(std::move(out)));
        if (v.is_null()) {
            out.clear();
            return true;
        }
        out = std::vector<T>(v.size());  // sized first: deferred references keep element addresses
        bool ok = true;
        std::string base = ctx.where;
        for (size_t i = 0; i < v.size(); ++i) {
            ctx.where = base + "[" + std::to_string(i) + "]";
            ok = FieldTraits<T>::read(v[i], out[i], ctx) && ok;
        }
        ctx.where = base;
        return ok;
    }
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldTraits<T>::write(e));
        return a;
    }
    static void copy(std::vector<T>& d, const std::vector<T>& s, const CopyMap& m) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::copy(d[i], s[i], m);
    }
};

// A shared list: held by reference, so every holder sees the same list and its reordering.
// Null means no list. Copying an object makes the copy its own list, as a copy of the data.
template <class T>
using ListRef = std::shared_ptr<std::vector<T>>;

template <class T>
ListRef<T> makeList(size_t n = 0) {
    return std::make_shared<std::vector<T>>(n);
}

template <class T>
struct FieldTraits<std::shared_ptr<std::vector<T>>> {
    static bool read(const Json& v, ListRef<T>& out, LoadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        out = makeList<T>();
        return FieldTraits<std::vector<T>>::read(v, *out, ctx);
    }
    static Json write(const ListRef<T>& v) { return v ? FieldTraits<std::vector<T>>::write(*v) : Json(nullptr); }
    static void copy(ListRef<T>& d, const ListRef<T>& s, const CopyMap& m) {
        if (!s) {
            d = nullptr;
            return;
        }
        d = makeList<T>();
        FieldTraits<std::vector<T>>::copy(*d, *s, m);
    }
};

// Plain records that describe their fields: a JSON object of field values.
template <DescribedRecord T>
struct FieldTraits<T> {
    static bool read(const Json& v, T& out, LoadContext& ctx) {
        if (!v.is_object()) return typeError<T>(v, ctx, "an object");
        const TypeInfo& ti = typeOf<T>();
        bool ok = true;
        std::string base = ctx.where;
        for (auto it = v.begin(); it != v.end(); ++it) {
            ctx.where = base + "." + it.key();
            const FieldInfo* f = ti.field(it.key());
            if (!f) {
                ctx.error("unknown field '" + it.key() + "'");
                ok = false;
                continue;
            }
            ok = f->read(&out, it.value(), ctx) && ok;
        }
        ctx.where = base;
        return ok;
    }
    static Json write(const T& v) {
        Json o = Json::object();
        typeOf<T>().forEachField([&](const FieldInfo& f) { o[f.name] = f.write(&v); });
        return o;
    }
    static void copy(T& d, const T& s, const CopyMap& m) {
        typeOf<T>().forEachField([&](const FieldInfo& f) { f.copy(&d, &s, m); });
    }
};

}  // namespace zw
