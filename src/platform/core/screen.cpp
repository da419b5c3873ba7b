#include "platform/core/screen.h"

#include <algorithm>

namespace zw {

ScreenLayout ScreenLayout::of(const ScreenMetrics& m) {
    ScreenLayout l;
    l.metrics = m;
    const float w = std::max(m.width, 1.0f), h = std::max(m.height, 1.0f);
    ScreenInsets in{std::max(m.insets.top, 0.0f), std::max(m.insets.right, 0.0f), std::max(m.insets.bottom, 0.0f),
                    std::max(m.insets.left, 0.0f)};
    // Insets that leave no room are not a safe area worth keeping to.
    if (in.left + in.right >= w) in.left = in.right = 0;
    if (in.top + in.bottom >= h) in.top = in.bottom = 0;
    const float sw = w - in.left - in.right, sh = h - in.top - in.bottom;

    // The reference grows along one axis until it has the safe area's shape (within the range
    // the layout fills); it is never smaller than 720 x 1280.
    const float aspect = std::clamp(sw / sh, kTallestAspect, kWidestAspect);
    constexpr float kReferenceAspect = float(kReferenceWidth) / float(kReferenceHeight);
    float uw = kReferenceWidth, uh = kReferenceHeight;
    if (aspect < kReferenceAspect) uh = uw / aspect;
    else uw = uh * aspect;
    l.cssPerUnit = std::min(sw / uw, sh / uh);
    l.safe = {(kReferenceWidth - uw) / 2, (kReferenceHeight - uh) / 2, uw, uh};

    // Centred in the safe area; where that leaves bars, the picture stops at the safe area on that
    // axis, and otherwise it goes on over the insets to the screen's edges.
    const float barX = (sw - uw * l.cssPerUnit) / 2, barY = (sh - uh * l.cssPerUnit) / 2;
    l.safeCss = {in.left + barX, in.top + barY};
    l.screen = l.safe;
    constexpr float kNoBar = 0.5f;  // CSS pixels: rounding, not a bar
    if (barX < kNoBar) {
        l.screen.x -= in.left / l.cssPerUnit;
        l.screen.w += (in.left + in.right) / l.cssPerUnit;
    }
    if (barY < kNoBar) {
        l.screen.y -= in.bottom / l.cssPerUnit;
        l.screen.h += (in.top + in.bottom) / l.cssPerUnit;
    }
    l.turnHint = m.handheld && w > h && h < kPhoneShortSideCss;
    return l;
}

}  // namespace zw
