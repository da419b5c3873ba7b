#include "platform/browser/browser_backend.h"

#include <emscripten.h>

#include "platform/browser/browser.h"
#include "platform/core/engine.h"
#include "platform/input_events.h"

extern "C" {
// The page's history trap calls this when the player goes back.
EMSCRIPTEN_KEEPALIVE void zw_back_key() {
    if (zw::Engine* e = zw::Engine::currentOrNull())
        if (auto* b = dynamic_cast<zw::BrowserBackend*>(e->backend())) b->backPressed();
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

void BrowserBackend::quit() { leavePage(); }

}  // namespace zw
