#pragma once
// Services that have work in flight (a web transfer, an ad that is loading) add a hook while it
// lasts; the main loop runs the context's hooks once per frame, at its "services" phase. No
// hook is added at static initialisation: every per-frame step of the engine itself is a named
// phase of the loop.
#include <functional>
#include <vector>

namespace zw {

using FrameHook = std::function<void()>;

class FrameHooks {
public:
    // Returns an id for remove. Hooks added while hooks run start on the next frame.
    int add(FrameHook hook);
    void remove(int id);
    void run();
    // Whether a service has work in flight (a hook to run in the next frame).
    bool any() const;

private:
    struct Entry {
        int id;
        FrameHook hook;
    };
    std::vector<Entry> hooks_;
    int nextId_ = 1;
};

// Runs the current context's hooks: the loop's services phase, for tests that drive a service
// without a loop.
void runFrameHooks();

}  // namespace zw
