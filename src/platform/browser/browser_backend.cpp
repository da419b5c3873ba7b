#include "platform/browser/browser_backend.h"

#include <emscripten.h>

#include <utility>

#include "platform/browser/animation_frames.h"
#include "platform/browser/browser.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input_events.h"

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

void BrowserBackend::quit() { leavePage(); }

}  // namespace zw
