#include "platform/browser/animation_frames.h"

#include <emscripten.h>

#include <array>

namespace zw {

namespace {
// How long the last frames took to run, in milliseconds, for the benchmarks.
std::array<float, 1024> g_frameMs{};
long long g_frames = 0;

void tick(void* arg) {
    auto* frame = static_cast<std::function<void()>*>(arg);
    double start = emscripten_get_now();
    (*frame)();
    g_frameMs[std::size_t(g_frames++ % g_frameMs.size())] = float(emscripten_get_now() - start);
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

void runPerAnimationFrame(std::function<void()> frame) {
    auto* kept = new std::function<void()>(std::move(frame));  // lives as long as the page
    emscripten_set_main_loop_arg(tick, kept, 0, false);
}

}  // namespace zw
