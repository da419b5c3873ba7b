#include "platform/browser/browser_backend.h"

#include <emscripten.h>

#include <utility>

#include "platform/browser/animation_frames.h"
#include "platform/browser/browser.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input_events.h"

// The page's safe area insets (top, right, bottom, left, CSS pixels) and whether its pointer is
// a finger, from a hidden probe whose padding is the safe area; read again only after the page
// changed size or turned.
EM_JS(void, zw_page_screen, (float* out), {
    var s = Module.zwScreen;
    if (!s) {
        var probe = document.createElement("div");
        probe.style.cssText =
            "position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;padding:" +
            "env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
        document.body.appendChild(probe);
        s = Module.zwScreen = {probe : probe, dirty : true, values : [ 0, 0, 0, 0, 0 ]};
        var mark = function() { s.dirty = true; };
        window.addEventListener("resize", mark);
        window.addEventListener("orientationchange", mark);
    }
    if (s.dirty) {
        var style = getComputedStyle(s.probe);
        var px = function(v) { return parseFloat(v) || 0; };
        s.values = [
            px(style.paddingTop), px(style.paddingRight), px(style.paddingBottom), px(style.paddingLeft),
            window.matchMedia("(pointer: coarse)").matches ? 1 : 0
        ];
        s.dirty = false;
    }
    for (var i = 0; i < 5; i++) HEAPF32[(out >> 2) + i] = s.values[i];
});

namespace {
zw::BrowserBackend* current() {
    zw::Engine* e = zw::Engine::currentOrNull();
    return e ? dynamic_cast<zw::BrowserBackend*>(e->backend()) : nullptr;
}
}  // namespace

extern "C" {
// The page's history trap calls this when the player goes back.
EMSCRIPTEN_KEEPALIVE void zw_back_key() {
    if (zw::BrowserBackend* b = current()) b->backPressed();
    zw::wake();
}

// The page calls this when it goes out of sight (1) or comes back (0). Going, the game runs a
// frame at once, in which it pauses and its sound stops: no animation frame comes while hidden.
EMSCRIPTEN_KEEPALIVE void zw_page_hidden(int hidden) {
    zw::BrowserBackend* b = current();
    if (!b) return;
    b->pageHidden(hidden != 0);
    if (hidden) zw::runFrameNow();
    else zw::wake();
}
}

namespace zw {

std::unique_ptr<BrowserBackend> BrowserBackend::open(const std::string& title, std::string& error) {
    std::unique_ptr<BrowserBackend> b(new BrowserBackend());
    if (!SdlBackend::open(*b, title, error)) return nullptr;
    return b;
}

bool BrowserBackend::pollEvents() {
    bool open = SdlBackend::pollEvents();
    for (bool hidden : std::exchange(pageVisibility_, {})) applyInputEvent(InputEvent::hidden(hidden));
    // A back press from the page lasts one frame, as a key press does.
    if (backKeyDown_) {
        applyInputEvent(InputEvent::keyChange(Key::Escape, false));
        backKeyDown_ = false;
    } else if (backPresses_ > 0) {
        backPresses_ = 0;
        applyInputEvent(InputEvent::keyChange(Key::Escape, true));
        backKeyDown_ = true;
    }
    return open;
}

bool BrowserBackend::present(Engine& engine) {
    if (!pictureLost() && InputDevice::atRest() && engine.stillFor() > 0) return false;
    return SdlBackend::present(engine);
}

void BrowserBackend::pace(double stillFor) {
    // The browser calls the next frame when it is due; while the game is still it is asked for later.
    if (const double sleep = stillSleep(stillFor); sleep > 0) {
        sleptThrough();
        sleepAfterFrame(sleep);
    }
}

ScreenMetrics BrowserBackend::screen() const {
    ScreenMetrics m = SdlBackend::screen();  // the canvas, in CSS pixels
    float page[5] = {};
    zw_page_screen(page);
    m.insets = {page[0], page[1], page[2], page[3]};
    m.handheld = page[4] != 0;
    return m;
}

void BrowserBackend::quit() { leavePage(); }

}  // namespace zw
