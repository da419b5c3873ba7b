#pragma once
// Timed sequences as C++20 coroutines. A sequence is a member function returning zw::Task;
// starting it (Component::StartCoroutine, or a message/button naming it) runs it at once up to
// its first wait. Every wait names its clock:
//   co_await zw::WaitSeconds(s)      seconds of scaled game time (frozen at time scale 0)
//   co_await zw::WaitRealSeconds(s)  seconds of real time
//   co_await zw::NextFrame()         the next frame
//   co_await zw::NextFixedStep()     the next fixed-rate step (0.02 s of scaled time)
//   co_await zw::WaitUntil(pred)     the first frame in which pred() holds
//   co_await otherTask()             runs a nested sequence to its end
// A sequence belongs to its component and dies when the component's object is hidden or destroyed.
//
// No awaiter hands control straight to another coroutine (no symmetric transfer, which compiles
// to tail calls that not every WebAssembly engine runs): a nested sequence is started by a plain
// call from its parent's await_suspend, and when one that waited ends, Task::resume goes on with
// the sequences awaiting it. Whoever resumes a sequence calls Task::resume, never handle.resume().
#include "platform/core/coroutine.h"
#include <exception>
#include <functional>
#include <utility>

namespace zw {

enum class WaitKind { None, Frame, Seconds, RealSeconds, FixedStep, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;            // Seconds / RealSeconds: clock value to reach
    long long afterFrame = 0;    // Frame: resume in a frame later than this
    long long afterFixed = 0;    // FixedStep: resume after a fixed step later than this
    std::function<bool()> pred;  // Until
};

class Task {
public:
    struct promise_type {
        WaitState wait;
        co::coroutine_handle<promise_type> child;         // nested sequence being awaited
        co::coroutine_handle<promise_type> continuation;  // parent that awaits this one
        bool finished = false;

        Task get_return_object() { return Task(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        // Stops at the end; the resumer (Task::resume) then goes on with the parent.
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(co::coroutine_handle<promise_type> h) noexcept { h.promise().finished = true; }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // An error ends the sequence: a nested step hands it on to the sequence awaiting it, and
        // the engine logs the outermost one's. The game goes on.
        std::exception_ptr error;
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    // Resumes `h` up to its next wait or its end; a nested sequence that ends lets the sequence
    // awaiting it go on in the same call, and so on outwards.
    static void resume(Handle h) {
        h.resume();
        while (h.promise().finished && h.promise().continuation) {
            h = h.promise().continuation;
            h.resume();
        }
    }

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return bool(h_); }
    bool done() const { return !h_ || h_.promise().finished; }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

    // Awaiting a task runs it as a nested step of the awaiting sequence.
    struct Awaiter {
        Handle child;
        Handle* slot = nullptr;
        bool await_ready() { return !child || child.promise().finished; }
        // Runs the child at once, up to its first wait; one that ends without waiting lets the
        // parent go on at once (false: do not suspend).
        bool await_suspend(Handle parent) {
            slot = &parent.promise().child;
            *slot = child;
            child.promise().continuation = parent;
            child.promise().wait = {};
            child.resume();
            return !child.promise().finished;
        }
        void await_resume() {
            if (slot) *slot = {};
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() && { return Awaiter{h_}; }

private:
    Handle h_;
};

// The clocks that waits read: the current engine context's, advanced once per frame.
struct Clocks {
    double scaledTime = 0;
    double realTime = 0;
    long long frame = 0;
    long long fixedStep = 0;
};
const Clocks& clocks();

struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};

// A wait of that kind made now: it ends no earlier than the next frame (or fixed step).
inline WaitAwaiter waitFromNow(WaitKind kind, double until = 0) {
    WaitState w;
    w.kind = kind;
    w.until = until;
    w.afterFrame = clocks().frame;
    w.afterFixed = clocks().fixedStep;
    return {std::move(w)};
}
inline WaitAwaiter WaitSeconds(double s) { return waitFromNow(WaitKind::Seconds, clocks().scaledTime + s); }
inline WaitAwaiter WaitRealSeconds(double s) { return waitFromNow(WaitKind::RealSeconds, clocks().realTime + s); }
inline WaitAwaiter NextFrame() { return waitFromNow(WaitKind::Frame); }
inline WaitAwaiter NextFixedStep() { return waitFromNow(WaitKind::FixedStep); }
// g++ 12 can destroy a capturing lambda written inside the co_await expression twice; capture
// only plain pointers there (`this`), or build the predicate in a local first.
inline WaitAwaiter WaitUntil(std::function<bool()> pred) {
    WaitAwaiter a = waitFromNow(WaitKind::Until);
    a.state.pred = std::move(pred);
    return a;
}

}  // namespace zw
