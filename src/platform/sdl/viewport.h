#pragma once
// Maps reference units (y up, origin at the bottom left of the 720 x 1280 box) onto an output of
// pixels (y down): the screen's layout (screen.h) says where its safe area lies on the screen in
// CSS pixels, and the output's size in pixels how many of them a CSS pixel takes.
#include <algorithm>

#include "platform/core/math.h"
#include "platform/core/screen.h"

namespace zw {

struct Viewport {
    float scale = 1;
    float offsetX = 0, offsetY = 0;  // pixel position of the reference box's top left corner
    int outputWidth = kReferenceWidth, outputHeight = kReferenceHeight;
    Rect screen{0, 0, float(kReferenceWidth), float(kReferenceHeight)};  // what the picture covers, units

    // The layout of a screen on an output of that many pixels.
    static Viewport of(const ScreenLayout& layout, int outputWidth, int outputHeight);
    // The reference screen on an output of any size, centred between bars.
    static Viewport fit(int outputWidth, int outputHeight);

    // Reference point (y up) to output pixel (y down), and back.
    Vec2 toPixels(Vec2 ref) const { return {offsetX + ref.x * scale, offsetY + (kReferenceHeight - ref.y) * scale}; }
    Vec2 toReference(Vec2 px) const { return {(px.x - offsetX) / scale, kReferenceHeight - (px.y - offsetY) / scale}; }
};

inline Viewport Viewport::of(const ScreenLayout& l, int w, int h) {
    Viewport v;
    v.outputWidth = w;
    v.outputHeight = h;
    v.screen = l.screen;
    // Pixels per CSS pixel: the same both ways on a screen; an output whose shape is a little off
    // (a screenshot's whole pixels) is covered, and the fraction of a pixel over its edge is cut.
    const float perCss = std::max(float(w) / std::max(l.metrics.width, 1.0f), float(h) / std::max(l.metrics.height, 1.0f));
    v.scale = l.cssPerUnit * perCss;
    if (v.scale <= 0) v.scale = 1e-3f;
    const float safeTop = l.safe.y + l.safe.h;
    v.offsetX = l.safeCss.x * perCss - l.safe.x * v.scale;
    v.offsetY = l.safeCss.y * perCss - (kReferenceHeight - safeTop) * v.scale;
    return v;
}

inline Viewport Viewport::fit(int w, int h) {
    ScreenMetrics m;
    m.width = float(w);
    m.height = float(h);
    return of(ScreenLayout::of(m), w, h);
}

}  // namespace zw
