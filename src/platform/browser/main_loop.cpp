#include "platform/browser/main_loop.h"

#include <emscripten.h>

#include <algorithm>

namespace zw {

namespace {
constexpr float kFirstFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;

struct Loop {
    std::function<void(float)> frame;
    double last = 0;
};

void tick(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    double now = emscripten_get_now();
    float dt = loop->last == 0 ? kFirstFrame : std::clamp(float((now - loop->last) / 1000.0), 0.0f, kLongestFrame);
    loop->last = now;
    loop->frame(dt);
}
}  // namespace

void runBrowserLoop(std::function<void(float dt)> frame) {
    auto* loop = new Loop{std::move(frame)};  // lives as long as the page
    emscripten_set_main_loop_arg(tick, loop, 0, false);
}

}  // namespace zw
