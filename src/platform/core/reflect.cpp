/*
 * Answers name lookups on reflected types and converts JSON into object references and colours.
 * Component types enter a name-keyed registry through registerTypeInfo, and loaders then find the
 * type, its fields and its operations by name, falling back to base types. Readers report bad
 * input through LoadContext::error and return false. Object references go through deferObject, so
 * a derived context can postpone them until the target exists.
 */
#include "platform/core/reflect.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace zw {

// An object that was not copied comes back unchanged, so a reference leading out of the copied
// tree keeps its target.
GameObject* CopyMap::remap(GameObject* o) const {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
}
Component* CopyMap::remap(Component* c) const {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
}

void LoadContext::error(const std::string& what) const {
    // Recording through a const method relies on the context object itself not being declared
    // const.
    auto* self = const_cast<LoadContext*>(this);
    self->errors++;
    self->messages.push_back(file_ + (where.empty() ? "" : ": " + where) + ": " + what);
    logError(messages.back());
}

// With no document to search, the base context assigns null at once; a loading context overrides
// this to queue the path.
void LoadContext::deferObject(const std::string&, std::function<void(GameObject*)> assign) { assign(nullptr); }
void LoadContext::deferAfterRefs(std::function<void()> action) { action(); }

// Own fields come first, so a derived type's field hides a base field of the same name.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return base ? base->field(n) : nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return base ? base->op(n) : nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
    // Built on first use, so registrations made during static initialisation find it ready.
    static std::map<std::string, const TypeInfo*, std::less<>> r;
    return r;
}
}  // namespace

// The name is copied as the key, so it must be set beforehand; a repeated name replaces the
// earlier entry.
void registerTypeInfo(const TypeInfo* info) { registry()[info->name] = info; }

const TypeInfo* findComponentType(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> allComponentTypes() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : registry()) out.push_back(t);
    return out;
}

const std::string& objectName(const GameObject* o) { return o->name; }

std::string objectRefText(const GameObject* o) { return o ? "@" + o->path() : std::string(); }

bool readObjectRef(const Json& v, LoadContext& ctx, std::function<void(GameObject*)> assign) {
    if (v.is_null()) {
        assign(nullptr);
        return true;
    }
    if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>()[0] != '@') {
        ctx.error("expected an object reference \"@Path/To/Object\", got " + v.dump());
        return false;
    }
    // Drops the '@'. True means the reference is well formed, not that its target exists.
    ctx.deferObject(v.get<std::string>().substr(1), std::move(assign));
    return true;
}

Component* findComponentOn(GameObject* o, const TypeInfo& type) {
    if (!o) return nullptr;
    if (auto* c = o->getComponent(type)) return c;
    return nullptr;
}

std::string jsonTypeName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float: return "a number";
        default: return "an integer";
    }
}

bool FieldTraits<Color>::read(const Json& v, Color& out, LoadContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length check matters because sscanf alone would accept trailing text. "#ff8000"
        // gives 255, 128, 0 and keeps alpha 255.
        if (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) {
        } else if (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4) {
        } else {
            ctx.error("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], got " + v.dump());
            return false;
        }
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    float f[4] = {out.r, out.g, out.b, 1.0f};
    if (v.is_array() && v.size() == 3) f[3] = 1.0f;
    if (!readFloatArray<Color>(v, f, 4, ctx, "a colour [r, g, b, a]")) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace zw
