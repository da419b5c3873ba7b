/*
 * Drives coroutines and delayed calls from the clocks passed in. A started sequence runs to its
 * first wait, then resume picks it up once the wait of its innermost step is over; invocations are
 * run by name from their own list. Stopping and cancelling only mark entries dead, and the erasing
 * happens where no loop is using the list, which sweeping_ and running guard for sequences.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace zw {

namespace {

// Times alone don't end a wait: a zero-second wait made in frame 10 has reached its time at once,
// but still needs frame 11. The 1e-9 slack absorbs rounding, as when ten steps of 0.1 add up to
// slightly less than 1.0.
bool waitIsOver(const WaitState& w, const Clocks& c, bool fixedPhase) {
    switch (w.kind) {
        case WaitKind::None: return !fixedPhase;
        case WaitKind::Frame: return !fixedPhase && c.frame > w.afterFrame;
        case WaitKind::Seconds: return !fixedPhase && c.frame > w.afterFrame && c.scaledTime >= w.until - 1e-9;
        case WaitKind::RealSeconds: return !fixedPhase && c.frame > w.afterFrame && c.realTime >= w.until - 1e-9;
        case WaitKind::FixedStep: return fixedPhase && c.fixedStep > w.afterFixed;
        case WaitKind::Until: return !fixedPhase && c.frame > w.afterFrame && (!w.pred || w.pred());
    }
    return false;
}

// The step that is waiting: the deepest nested sequence still running.
Task::Handle innermost(Task::Handle h) {
    while (h.promise().child && !h.promise().child.promise().finished) h = h.promise().child;
    return h;
}

}  // namespace

Scheduler::~Scheduler() {
    for (auto& s : sequences_)
        if (s->root) s->root.destroy();
}

void Scheduler::run(Sequence& s) {
    ++runs_;
    // While this is set, sweep leaves the coroutine alone, so a step may stop its own component
    // without its frame being destroyed under it.
    s.running = true;
    Task::resume(innermost(s.root));  // a nested step that ends lets the steps awaiting it go on
    s.running = false;
    // Checking the root is enough: a nested step's error is rethrown in the step awaiting it, so
    // one that nobody catches ends up here.
    if (auto& error = s.root.promise().error) {
        logUncaught(s.ownerName + " sequence", error);
        error = nullptr;
    }
}

void Scheduler::start(Component& owner, Task task) {
    auto s = std::make_unique<Sequence>();
    s->owner = &owner;
    s->ownerName = owner.typeInfo().name;
    // The Task gives up the coroutine, so from here on the scheduler has to destroy it.
    s->root = task.release();
    // This reference survives growth of sequences_ while the first step starts others, because the
    // vector holds pointers.
    Sequence& added = *s;
    sequences_.push_back(std::move(s));
    run(added);  // the first step runs at once, up to its first wait
}

void Scheduler::stop(const Component& owner) {
    bool any = false;
    for (auto& s : sequences_)
        if (s->owner == &owner) any = s->dead = true;
    // During a resume pass the marked entries stay in place, since erasing would shift the indexes
    // in use there; the pass sweeps at its end.
    if (any && !sweeping_) sweep();
}

int Scheduler::count(const Component& owner) const {
    int n = 0;
    // Dead and finished sequences can linger until the next sweep, so they are left out here.
    for (auto& s : sequences_)
        if (s->owner == &owner && !s->dead && s->root && !s->root.promise().finished) ++n;
    return n;
}

void Scheduler::resume(const Clocks& clocks, bool fixedPhase) {
    sweeping_ = true;
    const size_t n = sequences_.size();  // sequences started during this pass wait for the next one
    for (size_t i = 0; i < n && i < sequences_.size(); ++i) {
        Sequence& s = *sequences_[i];
        if (s.dead || !s.root || s.root.promise().finished) continue;
        Task::Handle h = innermost(s.root);
        if (!waitIsOver(h.promise().wait, clocks, fixedPhase)) continue;
        // Cleared before the step runs, because the step stores its next wait in the same place;
        // clearing afterwards would lose it.
        h.promise().wait = {};
        run(s);
    }
    sweeping_ = false;
    sweep();
}

void Scheduler::sweep() {
    std::erase_if(sequences_, [](const std::unique_ptr<Sequence>& s) {
        if (s->running) return false;  // a sequence that stopped itself goes once it has returned
        if (!s->dead && s->root && !s->root.promise().finished) return false;
        if (s->root) s->root.destroy();
        return true;
    });
}

void Scheduler::invoke(Component& owner, const std::string& op, double at, long long madeInFrame) {
    invocations_.push_back({&owner, &owner, op, at, madeInFrame});
}

void Scheduler::cancel(const Component& owner) {
    // Only marks, since an invoked operation may cancel while runInvocations is going through the
    // list.
    for (auto& i : invocations_)
        if (i.ownerId == &owner) i.dead = true;
}

bool Scheduler::isInvoking(const Component& owner) const {
    return std::any_of(invocations_.begin(), invocations_.end(),
                       [&](const Invocation& i) { return i.ownerId == &owner && !i.dead && i.owner; });
}

void Scheduler::runInvocations(const Clocks& clocks) {
    const size_t n = invocations_.size();  // those made by an invoked operation wait for a later frame
    for (size_t i = 0; i < n && i < invocations_.size(); ++i) {
        Invocation& inv = invocations_[i];
        if (inv.dead || clocks.scaledTime < inv.at - 1e-9 || inv.madeInFrame >= clocks.frame) continue;
        // Marked before the call, so it can't run twice and isInvoking no longer counts it while
        // the operation runs.
        inv.dead = true;
        Component* c = inv.owner.get();
        if (!c) continue;
        ++runs_;
        const std::string op = inv.op;  // the call may add invocations and move this one
        if (!c->call(op, {})) logError("Trying to Invoke method: " + c->typeInfo().name + "." + op + " couldn't be called.");
    }
    std::erase_if(invocations_, [](const Invocation& i) { return i.dead || !i.owner; });
}

Scheduler::Due Scheduler::nextDue() const {
    Due due;
    for (const auto& s : sequences_) {
        if (s->dead || !s->root || s->root.promise().finished) continue;
        const WaitState& w = innermost(s->root).promise().wait;
        if (w.kind == WaitKind::Seconds) due.scaled = std::min(due.scaled, w.until);
        else if (w.kind == WaitKind::RealSeconds) due.real = std::min(due.real, w.until);
        else due.everyFrame = true;  // the next frame, a fixed step, a condition
        // Once a frame is needed anyway, the due times don't matter and may be incomplete.
        // Otherwise the earliest wins: scaled waits until 3.0 and 5.0 with an invocation at 4.0
        // give 3.0.
        if (due.everyFrame) return due;
    }
    for (const Invocation& i : invocations_)
        if (!i.dead && i.owner) due.scaled = std::min(due.scaled, i.at);
    return due;
}

void Scheduler::dropRetired() {
    if (!sweeping_) sweep();
    std::erase_if(invocations_, [](const Invocation& i) { return i.dead || !i.owner; });
}

}  // namespace zw
