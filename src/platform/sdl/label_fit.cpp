// How large a label is drawn when the player asked for larger text: its own size times the
// engine's text scale where the label's rectangle holds the text at that size, else the largest
// of a few steps between the two that it holds. Never below the label's own size, so larger text
// never shows less of a label than the authored size does.
#include <algorithm>
#include <cmath>

#include "platform/sdl/scene_renderer.h"
#include "platform/ui/widgets.h"

namespace zw {

namespace {
constexpr int kFitSteps = 5;  // sizes tried from the scaled size down towards the label's own
constexpr std::size_t kFitCacheLimit = 4096;
}  // namespace

SceneRenderer::LabelFit SceneRenderer::measureAt(const Text& t, int pixelSize, float viewScale) {
    LabelFit fit;
    fit.pixelSize = pixelSize;
    const Rect lr = t.gameObject()->localRect();
    const int wrap = t.wrap ? std::max(1, int(std::lround(lr.w * viewScale))) : 0;
    const TextCache::Extent e = texts_.measure(t.text, pixelSize, t.bold, wrap);
    fit.width = float(e.width) / viewScale;
    fit.height = float(e.height) / viewScale;
    return fit;
}

int SceneRenderer::labelPixelSize(const Text& t, float viewScale, float textScale) {
    const int own = int(std::lround(t.fontSize * viewScale));
    const int scaled = int(std::lround(t.fontSize * textScale * viewScale));
    if (scaled <= own || t.text.empty()) return own;

    const Rect lr = t.gameObject()->localRect();
    std::string key = t.text;
    key += '\x1f';
    key += std::to_string(own) + '/' + std::to_string(scaled) + (t.bold ? 'b' : 'r') + (t.wrap ? 'w' : 'n') +
           std::to_string(int(std::lround(lr.w * viewScale))) + 'x' + std::to_string(int(std::lround(lr.h * viewScale)));
    // Sizes chosen before the faces changed were measured with other widths.
    if (fitsGeneration_ != texts_.generation() || fits_.size() > kFitCacheLimit) {
        fits_.clear();
        fitsGeneration_ = texts_.generation();
    }
    if (auto it = fits_.find(key); it != fits_.end()) return it->second;

    int chosen = own;
    for (int step = 0; step < kFitSteps; ++step) {
        const int px = scaled - (scaled - own) * step / kFitSteps;
        const LabelFit f = measureAt(t, px, viewScale);
        // Half a unit of slack: the rectangle's edges are rounded to whole pixels.
        if (f.height <= lr.h + 0.5f && (t.wrap || f.width <= lr.w + 0.5f)) {
            chosen = px;
            break;
        }
    }
    fits_.emplace(std::move(key), chosen);
    return chosen;
}

SceneRenderer::LabelFit SceneRenderer::measureLabel(const Text& t, float viewScale, float textScale) {
    return measureAt(t, labelPixelSize(t, viewScale, textScale), viewScale);
}

}  // namespace zw
