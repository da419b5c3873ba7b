#pragma once
// Timed sequences (coroutines, task.h) and delayed named invocations of one engine context.
//
// A sequence belongs to its component and is resumed by no one else: starting one runs it at
// once up to its first wait; afterwards it resumes in the phase that its wait names (a frame or
// a fixed step), never in the frame it was started or last resumed in. Stopping marks it dead;
// a dead one is freed once it is not running, so a sequence may stop itself. An error that ends
// a sequence is logged under its component's name ("Error in Type sequence: ...").
//
// An invocation runs its component's named operation once, at the first frame after the one it
// was made in whose scaled time has reached its due time (a zero delay: the next frame).
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/task.h"

namespace zw {

class Component;

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void start(Component& owner, Task task);
    void stop(const Component& owner);
    int count(const Component& owner) const;
    // Resumes the sequences whose waits are over, in the frame phase or a fixed step. Sequences
    // started during the pass wait for the next one.
    void resume(const Clocks& clocks, bool fixedPhase);

    void invoke(Component& owner, const std::string& op, double at, long long madeInFrame);
    void cancel(const Component& owner);
    bool isInvoking(const Component& owner) const;
    void runInvocations(const Clocks& clocks);

    // Frees the sequences and invocations of components that are gone (after a scene load).
    void dropRetired();

    // When the sequences and invocations need a frame next, as seen after a frame: every frame
    // while one waits on a frame, a fixed step or a condition; else the scaled and the real
    // clock value at which the first timed wait or invocation is due (infinity: none is).
    struct Due {
        bool everyFrame = false;
        double scaled = std::numeric_limits<double>::infinity();
        double real = std::numeric_limits<double>::infinity();
    };
    Due nextDue() const;
    // Counts the sequence steps and invocations run so far: a frame that changes it did something.
    long long runs() const { return runs_; }

private:
    // A sequence never reads its owner: the owner stops it (marks it dead) before it goes.
    struct Sequence {
        const Component* owner;  // for matching only
        std::string ownerName;
        Task::Handle root;
        bool dead = false;
        bool running = false;
    };
    // An invocation calls its owner, so it holds it by a checked handle.
    struct Invocation {
        ComponentHandle<Component> owner;
        const Component* ownerId;  // for matching, also once the owner is gone
        std::string op;
        double at;
        long long madeInFrame;
        bool dead = false;
    };
    void run(Sequence& s);
    void sweep();

    std::vector<std::unique_ptr<Sequence>> sequences_;
    std::vector<Invocation> invocations_;
    bool sweeping_ = false;
    long long runs_ = 0;
};

}  // namespace zw
