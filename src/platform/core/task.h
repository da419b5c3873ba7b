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
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace zw {

enum class WaitKind { None, Frame, Seconds, RealSeconds, FixedStep, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;             // Seconds / RealSeconds: clock value to reach
    long long afterFrame = 0;     // Frame: resume in a frame later than this
    long long afterFixed = 0;     // FixedStep: resume after a fixed step later than this
    std::function<bool()> pred;   // Until
};

class Task {
public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;   // nested sequence being awaited
        std::coroutine_handle<> continuation;        // parent to resume at the end
        bool finished = false;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                h.promise().finished = true;
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // An error ends the sequence: a nested step hands it on to the sequence awaiting it, and
        // the engine logs the outermost one's. The game goes on.
        std::exception_ptr error;
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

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
        std::coroutine_handle<> await_suspend(Handle parent) {
            slot = &parent.promise().child;
            *slot = child;
            child.promise().continuation = parent;
            child.promise().wait = {};
            return child;  // run the child at once, up to its first wait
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
