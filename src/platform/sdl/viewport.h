#pragma once
// Maps the 720 x 1280 reference screen (y up, origin bottom left) onto an output of pixels
// (y down), scaled uniformly to fit and centred: the rest is letterbox.
#include "platform/core/math.h"
#include "platform/core/screen.h"

namespace zw {

struct Viewport {
    float scale = 1;
    float offsetX = 0, offsetY = 0;  // pixel position of the reference screen's top left corner
    int outputWidth = kReferenceWidth, outputHeight = kReferenceHeight;

    static Viewport fit(int outputWidth, int outputHeight);

    // Reference point (y up) to output pixel (y down), and back.
    Vec2 toPixels(Vec2 ref) const { return {offsetX + ref.x * scale, offsetY + (kReferenceHeight - ref.y) * scale}; }
    Vec2 toReference(Vec2 px) const { return {(px.x - offsetX) / scale, kReferenceHeight - (px.y - offsetY) / scale}; }
};

inline Viewport Viewport::fit(int w, int h) {
    Viewport v;
    v.outputWidth = w;
    v.outputHeight = h;
    float sx = float(w) / kReferenceWidth, sy = float(h) / kReferenceHeight;
    v.scale = sx < sy ? sx : sy;
    if (v.scale <= 0) v.scale = 1e-3f;
    v.offsetX = (w - kReferenceWidth * v.scale) / 2;
    v.offsetY = (h - kReferenceHeight * v.scale) / 2;
    return v;
}

}  // namespace zw
