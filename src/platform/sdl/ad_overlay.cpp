#include "platform/sdl/ad_overlay.h"

#include "platform/ads/ads.h"
#include "platform/core/screen.h"
#include "platform/ui/ui_input.h"

namespace zw::AdOverlay {
namespace {
// Set when a press closed the ad: the UI stays blocked until the button is released, and the
// back key's release is swallowed, so neither turns into a click or a back action underneath.
bool g_pointerHeld = false;
bool g_escapeHeld = false;
}  // namespace

Rect closeButton() { return {float(kReferenceWidth) - 110, float(kReferenceHeight) - 110, 90, 90}; }

void install() {
    setPointerBlocker([] { return g_pointerHeld || ads().isInterstitialShowing(); });
}

bool takeKey(Key k, bool down) {
    if (k != Key::Escape) return false;
    if (down && ads().isInterstitialShowing()) {
        ads().closeInterstitial();
        g_escapeHeld = true;
        return true;
    }
    if (!down && g_escapeHeld) {
        g_escapeHeld = false;
        return true;
    }
    return false;
}

bool takePointer(Vec2 p, bool down) {
    if (!down) {
        bool was = g_pointerHeld;
        g_pointerHeld = false;
        return was;
    }
    if (!ads().isInterstitialShowing()) return false;
    if (closeButton().contains(p)) ads().closeInterstitial();
    g_pointerHeld = true;  // every press on the ad belongs to the ad
    return true;
}

}  // namespace zw::AdOverlay
