/*
 * Turns JSON scene text into live objects, then applies field overrides to them. Builder walks the
 * tree depth first and creates objects, components and prefab instances. References between
 * objects are queued in a shared FileContext, because their target may not exist yet, so
 * resolveAll has to run after the last object is built and the overrides after that. The context
 * also carries the current document, file name and place, which the readers keep up to date so
 * that an error names where it arose. A bad value, component or child is reported and the load
 * goes on with the rest.
 */
#include "platform/core/scene_loader.h"

#include <fstream>
#include <sstream>

#include "platform/core/log.h"

namespace zw {

namespace {

// One document being read: a scene (roots = its top-level objects) or a prefab instance (root).
struct Doc {
    std::string file;
    // Set only once the prefab is wholly built, which is early enough because references are
    // resolved after that.
    GameObject* root = nullptr;                // prefab instance root
    std::vector<GameObject*>* tops = nullptr;  // scene top level

    // Looks a path up inside this document only: a prefab's references start at its own root and
    // cannot reach the scene around it, while a scene's start at the names of its top-level
    // objects. Null when nothing matches.
    GameObject* resolve(const std::string& path) const {
        if (root) {
            if (path == "." || path.empty()) return root;
            return root->find(path);
        }
        if (!tops) return nullptr;
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        // Top-level names may repeat: with two objects named "Canvas", "Canvas/Score" goes on to
        // the second when the first has no Score, while plain "Canvas" gives the first.
        for (GameObject* t : *tops) {
            if (t->name != first) continue;
            if (slash == std::string::npos) return t;
            if (GameObject* o = t->find(path.substr(slash + 1))) return o;
        }
        return nullptr;
    }
};

// A reference waiting for its target. It keeps the document and place it was read in, since the
// context has moved on to others by the time it is resolved.
struct Deferred {
    const Doc* doc;
    std::string path;
    std::string where;
    std::function<void(GameObject*)> assign;
};

// The context shared by every document of one load, so references resolve in file order.
class FileContext : public LoadContext {
public:
    explicit FileContext(std::string f) : LoadContext(std::move(f)) {}
    // The document now being read; deferObject stamps it on each reference, so it must be switched
    // before a prefab's content is read and switched back after.
    const Doc* doc = nullptr;
    // Owns the documents through pointers, so the addresses held in refs stay valid when this
    // vector grows.
    std::vector<std::unique_ptr<Doc>> docs;
    std::vector<Deferred> refs;
    std::vector<std::function<void()>> after;

    void deferObject(const std::string& path, std::function<void(GameObject*)> assign) override {
        refs.push_back({doc, path, where, std::move(assign)});
    }
    void deferAfterRefs(std::function<void()> action) override { after.push_back(std::move(action)); }

    // Runs once everything is built. References are assigned in the order they were queued, so
    // where a prefab's own reference and an instance's override of it are both waiting, the
    // override comes later and wins.
    void resolveAll() {
        for (auto& r : refs) {
            GameObject* o = r.doc ? r.doc->resolve(r.path) : nullptr;
            if (!o) {
                where = r.where;
                // Put back the file and place of the reference itself, or the error would name
                // whatever was read last.
                if (r.doc) file_ = r.doc->file;
                error("reference to a missing object '@" + r.path + "'");
            }
            // Called with null as well when the object is missing, so the callback has to accept
            // that.
            r.assign(o);
        }
        refs.clear();
        // These actions rely on the references being in place, so they follow the whole first
        // loop.
        for (auto& a : after) a();
        after.clear();
    }
};

// The text at `key` when it is one, else `fallback` (wrong types are reported where the key is read).
std::string stringOr(const Json& j, const char* key, const std::string& fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// The keys a prefab's "set" may use without a component. The list has to match what
// readObjectProps and readPlacement read: a key missing here is refused by applySet even if they
// know it.
bool isObjectProperty(std::string_view name) {
    static const char* const known[] = {"name", "tag", "active", "keepOnLoad", "rect", "position", "scale", "rotation"};
    for (const char* k : known)
        if (name == k) return true;
    return false;
}

// Reads the rectangle, position, scale and rotation that are present in j and leaves the others as
// they are, so it serves both new objects and changes to existing ones. Returns false if a value
// was bad; the good ones are still applied.
bool readPlacement(const Json& j, GameObject& o, LoadContext& ctx) {
    bool ok = true;
    std::string base = ctx.where;
    auto vec = [&](const char* key, auto setter, auto initial) {
        if (!j.contains(key)) return;
        ctx.where = base + (base.empty() ? "" : ".") + key;
        auto v = initial;
        if (FieldTraits<decltype(v)>::read(j[key], v, ctx)) setter(v);
        else ok = false;
    };
    // The rectangle goes first because an object with one keeps only z in position_;
    // localPosition() and setLocalPosition() below must already see it.
    if (j.contains("rect")) {
        const Json& r = j["rect"];
        if (!r.is_object()) {
            ctx.where = base + ".rect";
            ctx.error("expected an object");
            ok = false;
        } else {
            o.setHasRect(true);
            // Values are read straight into the existing rectangle, so keys that are left out keep
            // their values. Taking the writable reference is what reports the change of placement.
            RectData& d = o.rectData();
            auto v2 = [&](const char* key, Vec2& dst) {
                if (!r.contains(key)) return;
                ctx.where = base + ".rect." + key;
                if (!FieldTraits<Vec2>::read(r[key], dst, ctx)) ok = false;
            };
            v2("anchorMin", d.anchorMin);
            v2("anchorMax", d.anchorMax);
            // Read after anchorMin and anchorMax, so it overrides both: an anchor of (0, 1) gives
            // anchorMin (0, 1) and anchorMax (0, 1), a rectangle whose size is sizeDelta alone.
            if (r.contains("anchor")) {  // both anchors at once
                v2("anchor", d.anchorMin);
                d.anchorMax = d.anchorMin;
            }
            v2("pivot", d.pivot);
            v2("pos", d.anchoredPosition);
            v2("size", d.sizeDelta);
            for (auto it = r.begin(); it != r.end(); ++it) {
                static const char* known[] = {"anchorMin", "anchorMax", "anchor", "pivot", "pos", "size"};
                bool k = false;
                for (auto* n : known) k = k || it.key() == n;
                if (!k) {
                    ctx.where = base + ".rect";
                    ctx.error("unknown rect key '" + it.key() + "'");
                    ok = false;
                }
            }
        }
    }
    vec(
        "position", [&](Vec3 v) { o.setLocalPosition(v); }, o.localPosition());
    vec(
        "scale", [&](Vec3 v) { o.setLocalScale(v); }, o.localScale());
    vec(
        "rotation", [&](float v) { o.setLocalRotation(v); }, o.localRotation());
    ctx.where = base;
    return ok;
}

// Applies the object's own keys, without components or children. It runs once for a plain object,
// and again on a prefab's root with the instance's values, so an absent key must change nothing.
bool readObjectProps(const Json& j, GameObject& o, LoadContext& ctx) {
    bool ok = true;
    std::string base = ctx.where;
    auto str = [&](const char* key, std::string& dst) {
        if (!j.contains(key)) return;
        ctx.where = base + "." + key;
        // The read stands before "&& ok" so that it still runs after an earlier failure.
        ok = FieldTraits<std::string>::read(j[key], dst, ctx) && ok;
    };
    str("name", o.name);
    str("tag", o.tag);
    ctx.where = base;
    if (j.contains("active")) {
        bool a = true;
        ctx.where = base + ".active";
        if (FieldTraits<bool>::read(j["active"], a, ctx)) o.setActive(a);
        else ok = false;
    }
    if (j.contains("keepOnLoad")) {
        bool k = false;
        ctx.where = base + ".keepOnLoad";
        // Only true has an effect: an instance that says false does not undo a prefab's true.
        if (FieldTraits<bool>::read(j["keepOnLoad"], k, ctx) && k) o.engine()->keepOnLoad(&o);
    }
    // readPlacement builds its places from ctx.where, so the object's own place has to be back
    // first.
    ctx.where = base;
    return readPlacement(j, o, ctx) && ok;
}

// Reads the JSON keys into the component's declared fields. The JSON library keeps object keys
// sorted, so fields are set in alphabetical order, not in the order they are written.
bool readComponentFields(const Json& cj, Component& c, LoadContext& ctx, const std::string& base) {
    bool ok = true;
    for (auto it = cj.begin(); it != cj.end(); ++it) {
        if (it.key() == "type") continue;
        ctx.where = base + "." + it.key();
        // Part of every component rather than a declared field, so it is handled before the lookup
        // that would call it unknown.
        if (it.key() == "enabled") {
            bool e = true;
            if (FieldTraits<bool>::read(it.value(), e, ctx)) c.setEnabled(e);
            continue;
        }
        const FieldInfo* f = c.typeInfo().field(it.key());
        if (!f) {
            ctx.error("unknown field '" + it.key() + "' of " + c.typeInfo().name);
            ok = false;
            continue;
        }
        // The pointer must be a Component* when it becomes void*, because selfAs casts it back to
        // exactly that before going down to the real type.
        ok = f->read(static_cast<void*>(&c), it.value(), ctx) && ok;
    }
    ctx.where = base;
    return ok;
}

// Builds one object at a time: its own values, then components, then children. It keeps references
// to the engine and the context, which must outlive it.
class Builder {
public:
    Builder(Engine& e, FileContext& ctx) : engine_(e), ctx_(ctx) {}

    // Builds j and all below it under parent, or at the top level when parent is null. Here where
    // is the parent's path for messages, so "Canvas" and a child "Panel" give "Canvas/Panel".
    // Returns null, with an error, when no object could be made.
    GameObject* build(const Json& j, GameObject* parent, const std::string& where, int depth = 0) {
        ctx_.where = where;
        if (!j.is_object()) {
            ctx_.error("expected an object, got " + jsonTypeName(j));
            return nullptr;
        }
        // Each child level and each prefab file adds one, so a prefab that contains itself stops
        // at depth 65 instead of recursing without end.
        if (depth > 64) {
            ctx_.error("objects nested too deeply (a prefab that contains itself?)");
            return nullptr;
        }
        if (j.contains("prefab")) return buildPrefab(j, parent, where, depth);
        // A name of the wrong type is reported by readObjectProps; the object keeps the default.
        std::string name = stringOr(j, "name", "GameObject");
        GameObject* o = engine_.createObject(name, parent);
        std::string here = where + (where.empty() ? "" : "/") + name;
        ctx_.where = here;
        readObjectProps(j, *o, ctx_);
        buildComponents(j, *o, here);
        buildChildren(j, *o, here, depth);
        return o;
    }

private:
    // Adds the components in list order, and fills in each one before the next is added. Errors
    // name the index until the type is known ("Panel.components[2]"), then the type ("Panel:
    // Text.text").
    void buildComponents(const Json& j, GameObject& o, const std::string& here) {
        if (!j.contains("components")) return;
        const Json& list = j["components"];
        if (!list.is_array()) {
            ctx_.where = here + ".components";
            ctx_.error("expected an array");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& cj = list[i];
            std::string cw = here + ".components[" + std::to_string(i) + "]";
            ctx_.where = cw;
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                ctx_.error("a component needs a \"type\" name");
                continue;
            }
            std::string type = cj["type"].get<std::string>();
            const TypeInfo* ti = findComponentType(type);
            // A type without create, such as an abstract base, cannot be built and is reported
            // like an unknown one.
            if (!ti || !ti->create) {
                ctx_.error("unknown component '" + type + "'");
                continue;
            }
            Component* c = o.addComponent(*ti);
            readComponentFields(cj, *c, ctx_, here + ": " + type);
        }
    }

    void buildChildren(const Json& j, GameObject& o, const std::string& here, int depth) {
        if (!j.contains("children")) return;
        const Json& ch = j["children"];
        if (!ch.is_array()) {
            ctx_.where = here + ".children";
            ctx_.error("expected an array");
            return;
        }
        for (auto& c : ch) build(c, &o, here, depth + 1);
    }

    // Builds the prefab file's content as a document of its own, then lays the instance over it:
    // object values, then "set", then extra children.
    GameObject* buildPrefab(const Json& j, GameObject* parent, const std::string& where, int depth) {
        if (!j["prefab"].is_string()) {
            ctx_.error("\"prefab\" must be a prefab name");
            return nullptr;
        }
        std::string name = j["prefab"].get<std::string>();
        std::string path = assetDir() + "/prefabs/" + name + ".json";
        // Checked before the file is opened. A subfolder such as "ui/Button" passes; ".." anywhere
        // in the name does not.
        if (name.find("..") != std::string::npos || name.empty()) {
            ctx_.error("bad prefab name '" + name + "'");
            return nullptr;
        }
        std::ifstream in(path);
        if (!in) {
            ctx_.error("missing prefab '" + name + "' (prefabs/" + name + ".json)");
            return nullptr;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        Json pj = Json::parse(ss.str(), nullptr, false);
        if (pj.is_discarded()) {
            ctx_.error("prefab '" + name + "' is not valid JSON");
            return nullptr;
        }
        // Build the prefab's own content in its own document.
        const Doc* outer = ctx_.doc;
        std::string outerFile = ctx_.file();
        auto doc = std::make_unique<Doc>();
        doc->file = "prefabs/" + name + ".json";
        Doc* d = doc.get();
        ctx_.docs.push_back(std::move(doc));
        ctx_.doc = d;
        setFile(d->file);
        GameObject* o = build(pj, parent, "", depth + 1);
        d->root = o;
        // Back to the outer document before the instance's values are read, so that their
        // references are looked up there and their errors name its file.
        ctx_.doc = outer;
        setFile(outerFile);
        if (!o) return nullptr;
        // Then the instance's own values, read as the outer document's.
        std::string here = where + (where.empty() ? "" : "/") + stringOr(j, "name", o->name);
        ctx_.where = here;
        readObjectProps(j, *o, ctx_);
        // Before the instance's own children are added, so "set" paths find only what the prefab
        // brought.
        if (j.contains("set")) applySet(j["set"], *o, here);
        buildChildren(j, *o, here, depth);
        return o;
    }

    // Changes single values inside a freshly built prefab. Keys look like "Bar:Image.color" for a
    // component's field or "Bar:active" for an object property; without a path they mean the
    // prefab's root. A bad key is reported and skipped.
    void applySet(const Json& set, GameObject& root, const std::string& here) {
        if (!set.is_object()) {
            ctx_.where = here + ".set";
            ctx_.error("expected an object");
            return;
        }
        for (auto it = set.begin(); it != set.end(); ++it) {
            ctx_.where = here + ".set[\"" + it.key() + "\"]";
            std::optional<OverrideKey> key = parseOverrideKey(it.key());
            if (!key) {
                ctx_.error("expected \"[Path:]Component.field\" or \"[Path:]property\"");
                continue;
            }
            GameObject* target = key->objectPath.empty() ? &root : root.find(key->objectPath);
            if (!target) {
                ctx_.error("no object '" + key->objectPath + "' in the prefab");
                continue;
            }
            if (key->component.empty()) {
                if (!isObjectProperty(key->field)) {
                    ctx_.error("unknown object property '" + key->field + "'");
                    continue;
                }
                Json props = Json::object();
                props[key->field] = it.value();
                if (key->field == "rect") readPlacement(props, *target, ctx_);  // merged into the existing rectangle
                else readObjectProps(props, *target, ctx_);
                continue;
            }
            const TypeInfo* ti = findComponentType(key->component);
            Component* c = ti ? target->getComponent(*ti) : nullptr;
            if (!c) {
                ctx_.error("object '" + target->name + "' has no component '" + key->component + "'");
                continue;
            }
            // Wrapped as an object with one key to reuse readComponentFields, which also makes
            // "Text.enabled" work. Keep it to one key: the base passed below is ctx_.where itself,
            // which that function extends for each key.
            Json one = Json::object();
            one[key->field] = it.value();
            readComponentFields(one, *c, ctx_, ctx_.where);
        }
    }

    void setFile(const std::string& f) { ctx_.setFile(f); }

    Engine& engine_;
    FileContext& ctx_;
};

}  // namespace

// Loads a scene from disk; an unreadable file is logged and gives an empty list.
std::vector<GameObject*> SceneLoader::loadFile(Engine& engine, const std::string& path,
                                               const std::vector<Engine::FieldOverride>& overrides,
                                               std::vector<std::string>* overrideErrors) {
    std::ifstream in(path);
    if (!in) {
        logError(path + ": cannot be read");
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string name = path;
    std::string dir = assetDir() + "/";
    // Messages name files relative to the asset folder, as prefabs are: with the folder "assets",
    // "assets/scenes/Menu.json" becomes "scenes/Menu.json".
    if (name.rfind(dir, 0) == 0) name = name.substr(dir.size());
    return loadText(engine, ss.str(), name, overrides, overrideErrors);
}

// Builds the scene and returns its top-level objects, which the engine's tree owns. Text that is
// not JSON or has no "objects" array gives an empty list; a bad entry in the array is only left
// out.
std::vector<GameObject*> SceneLoader::loadText(Engine& engine, const std::string& text, const std::string& fileName,
                                               const std::vector<Engine::FieldOverride>& overrides,
                                               std::vector<std::string>* overrideErrors) {
    std::vector<GameObject*> tops;
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        // nlohmann's non-throwing parse gives no position; parse again to get the message.
        std::string msg = "not valid JSON";
        try {
            Json again = Json::parse(text);
            (void)again;
        } catch (const std::exception& e) {
            msg += std::string(" (") + e.what() + ")";
        }
        logError(fileName + ": " + msg);
        return tops;
    }
    bool wasLoading = engine.loading();
    engine.setLoading(true);
    // Puts the flag back on every way out, to its former value rather than false, so a load inside
    // another load does not end the outer one's loading state.
    struct Restore {
        Engine& e;
        bool was;
        ~Restore() { e.setLoading(was); }
    } restore{engine, wasLoading};
    FileContext ctx(fileName);
    auto doc = std::make_unique<Doc>();
    doc->file = fileName;
    doc->tops = &tops;
    ctx.doc = doc.get();
    ctx.docs.push_back(std::move(doc));
    Builder b(engine, ctx);
    const Json* list = nullptr;
    if (j.is_object() && j.contains("objects")) list = &j["objects"];
    if (!list || !list->is_array()) {
        logError(fileName + ": expected {\"objects\": [...]}");
        return tops;
    }
    for (auto& oj : *list)
        if (GameObject* o = b.build(oj, nullptr, "")) tops.push_back(o);
    // Only now are all top-level objects in tops, so an early object can refer to a later one.
    // Overrides follow, or the file's waiting references could overwrite them.
    ctx.resolveAll();
    for (auto& ov : overrides) {
        std::optional<std::string> problem = applyOverride(engine, ov, tops);
        if (problem && overrideErrors) overrideErrors->push_back(*problem);
    }
    return tops;
}

// Splits at the first colon, then at the first dot after it: "Canvas/Panel:Text.text" gives
// "Canvas/Panel", "Text" and "text", and "active" gives only a field. Object names before the
// colon may hold dots. An empty part, as in ":a", "Panel:", ".text" or "Text.", gives nullopt.
std::optional<OverrideKey> parseOverrideKey(std::string_view key) {
    OverrideKey out;
    if (size_t colon = key.find(':'); colon != std::string_view::npos) {
        if (colon == 0) return std::nullopt;
        out.objectPath = std::string(key.substr(0, colon));
        key.remove_prefix(colon + 1);
    }
    if (key.empty()) return std::nullopt;
    if (size_t dot = key.find('.'); dot != std::string_view::npos) {
        if (dot == 0 || dot + 1 == key.size()) return std::nullopt;
        out.component = std::string(key.substr(0, dot));
        key.remove_prefix(dot + 1);
    }
    out.field = std::string(key);
    return out;
}

// As the free function, but a component is required. On failure out is untouched; on success its
// value is still the caller's to set.
bool SceneLoader::parseOverrideKey(const std::string& key, Engine::FieldOverride& out) {
    // The zw:: is needed: without it the name would mean this member function.
    std::optional<OverrideKey> k = zw::parseOverrideKey(key);
    if (!k || k->component.empty()) return false;
    out.objectPath = k->objectPath;
    out.component = k->component;
    out.field = k->field;
    return true;
}

// Sets one field on objects that are already built. Returns nullopt on success, otherwise the
// first error, including one from a reference that could not be resolved.
std::optional<std::string> SceneLoader::applyOverride(Engine& engine, const Engine::FieldOverride& ov,
                                                      const std::vector<GameObject*>& roots) {
    FileContext ctx("override " + (ov.objectPath.empty() ? "" : ov.objectPath + ":") + ov.component + "." + ov.field);
    auto fail = [&](const std::string& what) -> std::optional<std::string> {
        ctx.error(what);
        return ctx.messages.front();
    };
    const TypeInfo* ti = findComponentType(ov.component);
    if (!ti) return fail("unknown component '" + ov.component + "'");
    const FieldInfo* field = ti->field(ov.field);
    if (!field) return fail(ov.component + " has no field '" + ov.field + "'");
    std::vector<Component*> targets;
    // A copy, because Doc points to a list it could change while roots is const.
    auto tops = roots;
    Doc doc;
    doc.tops = &tops;
    // Without a path the override goes to each component of the type, or of one derived from it,
    // in the whole engine, not just under roots. With a path it goes to a single component of that
    // object.
    if (ov.objectPath.empty()) {
        engine.forEachObject([&](GameObject& o) {
            for (auto& c : o.components())
                if (c->typeInfo().isA(*ti)) targets.push_back(c.get());
        });
    } else if (GameObject* o = doc.resolve(ov.objectPath)) {
        if (Component* c = o->getComponent(*ti)) targets.push_back(c);
    }
    if (targets.empty())
        return fail("no " + ov.component + (ov.objectPath.empty() ? "" : " on '" + ov.objectPath + "'") + " in the scene");
    doc.file = ctx.file();
    // Set before the reads, so that references in the value are looked up from roots. The document
    // is a local, which is enough because resolveAll runs before the function returns.
    ctx.doc = &doc;
    // A failed read on one target does not keep the others from being set.
    for (Component* c : targets) {
        ctx.where = c->gameObject()->path();
        field->read(static_cast<void*>(c), ov.value, ctx);
    }
    ctx.resolveAll();
    if (ctx.messages.empty()) return std::nullopt;
    return ctx.messages.front();
}

}  // namespace zw
