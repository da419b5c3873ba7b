// The browser's text raster: the page's Canvas 2D (page/text.js) draws the lines in the device's
// own CJK face, or in the game's font fetched slice by slice where the device has none. Lines
// are broken here, by the same Chinese typesetting rules as on a desktop, with each character's
// width measured by the browser once per size and weight; the browser shapes and draws each
// line as a whole. Sizes are in the canvas's own pixels (the device's pixels), so text is as
// sharp as the screen. The generation is the page's: it moves on when a slice arrives, and the
// widths measured before are measured again.
#include <emscripten.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/sdl/fonts.h"
#include "platform/sdl/line_break.h"
#include "platform/sdl/text_raster.h"

// clang-format off
EM_JS(double, zw_text_width, (const char* text, int px, int bold), {
    return zwText.width(UTF8ToString(text), px, !!bold);
});
EM_JS(int, zw_text_line_height, (int px, int bold), { return zwText.lineHeight(px, !!bold); });
EM_JS(int, zw_text_draw, (const char* lines, int px, int bold, int width, int height, int skip, int align,
                          unsigned char* out), {
    return zwText.draw(UTF8ToString(lines), px, !!bold, width, height, skip, String.fromCharCode(align),
                       HEAPU8.subarray(out, out + width * height)) ? 1 : 0;
});
EM_JS(int, zw_text_generation, (), { return zwText.generation; });
EM_JS(int, zw_text_can_draw, (int cp), { return zwText.canDraw(String.fromCodePoint(cp)) ? 1 : 0; });
// clang-format on

namespace zw {

namespace {
int widthOf(const std::string& text, int px, bool bold) {
    return int(std::ceil(zw_text_width(text.c_str(), px, bold ? 1 : 0)));
}
}  // namespace

struct TextRaster::Faces {
    int generation = -1;                                                  // of the widths below
    std::unordered_map<int, std::unordered_map<char32_t, int>> advances;  // by pixel size * 2 + bold

    void sync() {
        if (int now = zw_text_generation(); now != generation) {
            advances.clear();
            generation = now;
        }
    }
    std::vector<std::string> lines(const std::string& text, int px, bool bold, int wrapWidth) {
        sync();
        auto& known = advances[px * 2 + (bold ? 1 : 0)];
        return breakLines(text, wrapWidth, [&](char32_t cp) {
            if (auto it = known.find(cp); it != known.end()) return it->second;
            int w = widthOf(utf8Of(cp), px, bold);
            known.emplace(cp, w);
            return w;
        });
    }
};

TextRaster::TextRaster() : faces_(std::make_unique<Faces>()) {}
TextRaster::~TextRaster() = default;

int TextRaster::generation() { return zw_text_generation(); }

TextExtent TextRaster::measure(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
    TextExtent e;
    if (text.empty() || pixelSize < 1) return e;
    const std::vector<std::string> broken = faces_->lines(text, pixelSize, bold, wrapWidth);
    for (const std::string& line : broken)
        if (!line.empty()) e.width = std::max(e.width, widthOf(line, pixelSize, bold));
    const int skip = std::max(1, zw_text_line_height(pixelSize, bold ? 1 : 0));
    e.height = broken.empty() ? 0 : skip * int(broken.size());
    return e;
}

SDL_Surface* TextRaster::render(const std::string& text, int pixelSize, bool bold, int wrapWidth, char hAlign,
                                bool& complete) {
    complete = true;
    const TextExtent e = measure(text, pixelSize, bold, wrapWidth);
    if (e.width <= 0 || e.height <= 0) return nullptr;
    const std::vector<std::string> broken = faces_->lines(text, pixelSize, bold, wrapWidth);
    std::string joined;
    for (std::size_t i = 0; i < broken.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += broken[i];
    }
    const int skip = std::max(1, zw_text_line_height(pixelSize, bold ? 1 : 0));
    std::vector<unsigned char> coverage(std::size_t(e.width) * std::size_t(e.height));
    complete = zw_text_draw(joined.c_str(), pixelSize, bold ? 1 : 0, e.width, e.height, skip, hAlign, coverage.data()) != 0;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, e.width, e.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // White everywhere, the glyphs in the alpha: linear filtering at their edges does not darken them.
    for (int y = 0; y < e.height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(out->pixels) + std::size_t(y) * out->pitch);
        const unsigned char* a = coverage.data() + std::size_t(y) * std::size_t(e.width);
        for (int x = 0; x < e.width; ++x) row[x] = (Uint32(a[x]) << 24) | 0xFFFFFFu;
    }
    return out;
}

// The page's faces draw what the device's fonts or the fallback slices have.
struct GlyphCoverage::Faces {};

GlyphCoverage::GlyphCoverage() = default;
GlyphCoverage::~GlyphCoverage() = default;

bool GlyphCoverage::available() const { return true; }

bool GlyphCoverage::canDraw(char32_t cp) const {
    if (cp == U'\n' || cp == U'\r' || cp == U'\t') return true;
    if (cp > 0x10FFFF) return false;
    return zw_text_can_draw(int(cp)) != 0;
}

}  // namespace zw
