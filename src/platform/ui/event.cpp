/*
 * Turns bindings in scene data into calls on components, in two stages. Reading takes the JSON
 * apart and defers a check until object references are resolved; that check finds the operation,
 * converts the argument and marks the binding valid. UIEvent::Invoke later offers its value to the
 * bindings first and the listeners second, and invokeBinding passes over a binding that never
 * became valid. Receivers are looked up by name at each call, among the components the target has
 * then.
 */
#include "platform/ui/event.h"

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace zw {

bool FieldTraits<Binding>::read(const Json& v, Binding& out, LoadContext& ctx) {
    if (!v.is_object() || !v.contains("op") || !v["op"].is_string()) {
        ctx.error("a binding needs {\"target\": \"@Path\", \"op\": \"Name\"}");
        return false;
    }
    out.op = v["op"].get<std::string>();
    if (auto it = v.find("component"); it != v.end()) {
        if (!it->is_string()) {
            ctx.error("a binding's \"component\" must be a component name, got " + jsonTypeName(*it));
            return false;
        }
        out.component = it->get<std::string>();
    }
    out.hasArg = v.contains("arg");
    // Kept as raw JSON because the type to convert to belongs to the operation, which is unknown
    // until the target is; write also puts it out again unchanged.
    if (out.hasArg) out.argJson = v["arg"];
    if (!v.contains("target")) {
        ctx.error("a binding needs a \"target\"");
        return false;
    }
    // Both callbacks below keep this pointer, so `out` must stay at the same address until the
    // deferred check has run.
    Binding* b = &out;
    std::string where = ctx.where;
    bool ok = readObjectRef(v["target"], ctx, [b](GameObject* o) { b->target = o; });
    // Once the target is known, check the operation and convert the argument to its type.
    ctx.deferAfterRefs([b, &ctx, where] {
        if (!b->target) return;
        std::string saved = ctx.where;
        // The context has moved on by the time this runs, so the binding's own place is put back
        // for error messages and the saved one restored on the way out.
        ctx.where = where;
        if (b->component == kObjectBindingComponent) {
            // Showing or hiding the target itself: {"component": "GameObject", "op": "SetActive", "arg": true}.
            if (b->op != "SetActive") ctx.error("a GameObject binding has only the operation 'SetActive'");
            else if (b->hasArg && !b->argJson.is_boolean()) ctx.error("SetActive takes true or false");
            else {
                if (b->hasArg) b->arg = b->argJson.get<bool>();
                b->valid = true;
            }
            ctx.where = saved;
            return;
        }
        const TypeInfo* only = b->component.empty() ? nullptr : findComponentType(b->component);
        const OpInfo* op = nullptr;
        if (only || b->component.empty())
            for (auto& c : b->target->components()) {
                if (only && !c->typeInfo().isA(*only)) continue;
                // The first component with the operation decides how the argument is converted,
                // even when several will receive it.
                if ((op = c->typeInfo().op(b->op))) break;
            }
        if (!b->component.empty() && !only) {
            ctx.error("unknown component '" + b->component + "' in a binding");
        } else if (!op) {
            ctx.error("'" + b->target->name + "' has no operation '" + b->op + "'" +
                      (b->component.empty() ? "" : " on " + b->component));
        } else if (b->hasArg && op->hasArg) {
            // An argument that fails to convert leaves the binding invalid, so it is never
            // invoked.
            b->valid = op->convertArg(b->argJson, b->arg, ctx);
        } else {
            b->valid = true;
        }
        ctx.where = saved;
    });
    return ok;
}

Json FieldTraits<Binding>::write(const Binding& b) {
    Json j = {{"target", objectRefText(b.target)}, {"op", b.op}};
    if (!b.component.empty()) j["component"] = b.component;
    if (b.hasArg) j["arg"] = b.argJson;
    return j;
}

void invokeBinding(const Binding& b, const Arg& eventValue) {
    if (!b.valid || !b.target || b.target->destroyed()) return;
    if (b.component == kObjectBindingComponent) {
        bool on = false;
        if (argAs<bool>(b.hasArg ? b.arg : eventValue, on)) b.target->setActive(on);
        return;
    }
    const TypeInfo* only = b.component.empty() ? nullptr : findComponentType(b.component);
    // Gathered before the first call, so that an operation which adds a component does not disturb
    // the walk over the list.
    std::vector<Component*> receivers;
    for (auto& c : b.target->components())
        if ((!only || c->typeInfo().isA(*only)) && c->typeInfo().op(b.op)) receivers.push_back(c.get());
    const Arg& a = b.hasArg ? b.arg : eventValue;
    for (Component* c : receivers) {
        c->call(b.op, a);
        // A named component type means one receiver, the first that matches.
        if (only) break;
    }
}

void UIEvent::Invoke(const Arg& value) const {
    auto bs = bindings;  // a handler may replace the event's content
    // Working on copies also means that a listener added during this call first runs at the next
    // Invoke.
    auto ls = listeners_;
    for (auto& b : bs) invokeBinding(b, value);
    for (auto& l : ls) l(value);
}

}  // namespace zw
