#include "platform/browser/animation_frames.h"

#include <emscripten.h>

#include <algorithm>
#include <array>

// clang-format off
// The page's side of the frames: one animation frame asked for at a time, or a timer that asks
// for one when a sleep ends; the events that end a sleep early.
EM_JS(void, zw_frames_start, (), {
    const f = Module.zwFrames = { asked: false, timer: 0 };
    f.tick = () => { f.asked = false; _zw_animation_frame(); };
    f.ask = () => {
        if (f.timer) { clearTimeout(f.timer); f.timer = 0; }
        if (f.asked) return;
        f.asked = true;
        requestAnimationFrame(f.tick);
    };
    f.gamepads = () => { try { return Array.from(navigator.getGamepads ? navigator.getGamepads() : []).some((g) => g && g.connected); } catch (e) { return false; } };
    f.sleep = (ms) => {
        if (f.gamepads()) return f.ask();
        f.timer = setTimeout(() => { f.timer = 0; f.ask(); }, ms);
    };
    const wake = () => f.ask();
    for (const type of ["pointerdown", "pointermove", "pointerup", "pointercancel", "touchstart", "touchmove", "touchend",
                        "touchcancel", "mousedown", "mousemove", "mouseup", "wheel", "keydown", "keyup", "resize",
                        "orientationchange", "focus", "blur", "gamepadconnected", "pageshow"])
        window.addEventListener(type, wake, { capture: true, passive: true });
    document.addEventListener("visibilitychange", wake);
    if (window.visualViewport) window.visualViewport.addEventListener("resize", wake);
    if (Module.canvas) Module.canvas.addEventListener("webglcontextrestored", wake);
    f.ask();
});
EM_JS(void, zw_frames_next, (double sleepMs), {
    const f = Module.zwFrames;
    if (sleepMs > 0) f.sleep(sleepMs);
    else f.ask();
});
EM_JS(void, zw_frames_wake, (), { if (Module.zwFrames) Module.zwFrames.ask(); });
// clang-format on

namespace zw {

namespace {
// How long the last frames took to run, in milliseconds, for the benchmarks.
std::array<float, 1024> g_frameMs{};
long long g_frames = 0;
std::function<void()>* g_frame = nullptr;  // lives as long as the page
double g_sleep = 0;                        // what the frame running now asked for (seconds)

void run() {
    double start = emscripten_get_now();
    (*g_frame)();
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

// The page's animation frame (zw_frames_start).
EMSCRIPTEN_KEEPALIVE void zw_animation_frame() {
    g_sleep = 0;
    run();
    zw_frames_next(g_sleep * 1000);
}
}

void runPerAnimationFrame(std::function<void()> frame) {
    g_frame = new std::function<void()>(std::move(frame));
    zw_frames_start();
}

void runFrameNow() {
    if (!g_frame) return;
    const double outer = g_sleep;
    run();
    g_sleep = outer;  // an animation frame running now keeps to what it was asked
    wake();           // what came may need the frames after it (a hidden page runs none meanwhile)
}

void sleepAfterFrame(double seconds) { g_sleep = seconds > 0 ? std::min(seconds, 3600.0) : 0; }
void keepFrames() { g_sleep = 0; }
void wake() { zw_frames_wake(); }

}  // namespace zw
