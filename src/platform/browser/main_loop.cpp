#include "platform/browser/main_loop.h"

#include <emscripten.h>

#include <algorithm>
#include <array>

namespace zw {

namespace {
constexpr float kFirstFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;

struct Loop {
    std::function<void(float)> frame;
    double last = 0;
};

// How long the last frames took to run, in milliseconds, for the benchmarks.
std::array<float, 1024> g_frameMs{};
long long g_frames = 0;

void tick(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    double now = emscripten_get_now();
    float dt = loop->last == 0 ? kFirstFrame : std::clamp(float((now - loop->last) / 1000.0), 0.0f, kLongestFrame);
    loop->last = now;
    loop->frame(dt);
    g_frameMs[std::size_t(g_frames++ % g_frameMs.size())] = float(emscripten_get_now() - now);
}
}  // namespace

extern "C" {
// The frames run so far, and how long frame `i` back from the last one (0: the last) took to
// run, in milliseconds; the last 1024 frames are kept.
EMSCRIPTEN_KEEPALIVE double zw_frames_run() { return double(g_frames); }
EMSCRIPTEN_KEEPALIVE double zw_frame_ms(int back) {
    if (back < 0 || back >= int(g_frameMs.size()) || back >= g_frames) return -1;
    return g_frameMs[std::size_t(g_frames - 1 - back) % g_frameMs.size()];
}
}

void runBrowserLoop(std::function<void(float dt)> frame) {
    auto* loop = new Loop{std::move(frame)};  // lives as long as the page
    emscripten_set_main_loop_arg(tick, loop, 0, false);
}

}  // namespace zw
