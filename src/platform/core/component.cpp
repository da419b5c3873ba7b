/*
 * Passes a component's requests on to its engine: switching on or off goes to the lifecycle, while
 * coroutines and delayed calls are held by the engine under the component itself. Named operations
 * are found through the type's table; sendMessage picks the receivers on an object and runs each
 * through call, which catches what they throw.
 */
#include "platform/core/component.h"

#include <limits>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace zw {

Component::~Component() = default;

bool Component::needsFrames() const { return type_ && (type_->updates || type_->lateUpdates); }

double Component::nextFrameIn() const { return std::numeric_limits<double>::infinity(); }

Engine& Component::engine() const {
    // A component without an object, or whose object has no engine, uses the current engine.
    if (object_ && object_->engine()) return *object_->engine();
    return Engine::current();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Outside an engine only the flag changes, and no lifecycle call follows.
    if (!object_ || !object_->engine()) return;
    object_->engine()->tree().notePlacement();  // a grid or scroll view switched on or off
    if (on) object_->engine()->lifecycle().componentEnabled(*this);
    else object_->engine()->lifecycle().componentDisabled(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::StartCoroutine(Task task) {
    if (!task.valid()) return;
    // A hidden object refuses the task with an error in the log. The component's own enabled flag
    // is not looked at here.
    if (!object_ || !object_->activeInHierarchy()) {
        logError("Coroutine couldn't be started because the game object '" + (object_ ? object_->name : std::string("?")) +
                 "' is inactive!");
        return;
    }
    engine().startSequence(*this, std::move(task));
}

void Component::StopAllCoroutines() { engine().stopSequences(*this); }
int Component::runningCoroutines() const { return engine().sequenceCount(*this); }

void Component::Invoke(const std::string& op, float delay) { engine().scheduleInvoke(*this, op, delay); }
void Component::CancelInvoke() { engine().cancelInvokes(*this); }
bool Component::IsInvoking() const { return engine().hasInvokes(*this); }

bool Component::SendMessage(const std::string& op, const Arg& arg) const {
    return object_ && sendMessage(*object_, op, arg);
}

bool Component::call(const std::string& name, const Arg& arg) {
    const OpInfo* o = type_ ? type_->op(name) : nullptr;
    // False means only that no such operation exists; one that throws is logged and still counts
    // as called.
    if (!o) return false;
    // Messages, buttons and delayed calls all come here: an error in the operation is logged.
    try {
        o->call(this, arg);
    } catch (...) {
        logUncaught(typeInfo().name + "." + name, std::current_exception());
    }
    return true;
}

bool sendMessage(GameObject& target, const std::string& op, const Arg& arg) {
    // Collect first: an operation may add or remove components.
    std::vector<Component*> receivers;
    for (auto& c : target.components())
        if (c->typeInfo().op(op)) receivers.push_back(c.get());
    if (receivers.empty()) {
        logError("SendMessage " + op + " has no receiver!");
        return false;
    }
    for (Component* c : receivers) c->call(op, arg);
    return true;
}

}  // namespace zw
