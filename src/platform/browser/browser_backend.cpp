#include "platform/browser/browser_backend.h"

#include "platform/browser/browser.h"
#include "platform/input_events.h"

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
    } else if (takeBackKeyPresses() > 0) {
        applyInputEvent(InputEvent::keyChange(Key::Escape, true));
        backKeyDown_ = true;
    }
    return open;
}

void BrowserBackend::quit() { leavePage(); }

}  // namespace zw
