#include "platform/ads/ad_overlay.h"

#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/screen.h"

namespace zw::AdOverlay {
namespace {
// Set when a press closed the ad: the UI stays blocked until the button is released, and the
// back key's release is swallowed, so neither turns into a click or a back action underneath.
struct Held {
    bool pointer = false;
    bool escape = false;
};
Held& held() { return Engine::current().state<Held>(); }
}  // namespace

Rect closeButton() {
    // In the safe area's top right corner.
    const Rect& safe = Engine::current().screen().safe;
    return {safe.x + safe.w - 110, safe.y + safe.h - 110, 90, 90};
}

bool blocksPointer() { return held().pointer || ads().isInterstitialShowing(); }

bool takeKey(Key k, bool down) {
    if (k != Key::Escape) return false;
    Held& h = held();
    if (down && ads().isInterstitialShowing()) {
        ads().closeInterstitial();
        h.escape = true;
        return true;
    }
    if (!down && h.escape) {
        h.escape = false;
        return true;
    }
    return false;
}

bool takePointer(Vec2 p, bool down) {
    Held& h = held();
    if (!down) {
        bool was = h.pointer;
        h.pointer = false;
        return was;
    }
    if (!ads().isInterstitialShowing()) return false;
    if (closeButton().contains(p)) ads().closeInterstitial();
    h.pointer = true;  // every press on the ad belongs to the ad
    return true;
}

}  // namespace zw::AdOverlay
