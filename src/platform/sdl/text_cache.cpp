/*
 * Keeps one texture per distinct label, looked up by a key made of the text and its drawing
 * settings. get() draws a missing or outdated entry through the raster and stamps it with the
 * frame count, which endFrame() compares to drop old ones. A returned entry stays valid until such
 * a sweep erases it.
 */
#include "platform/sdl/text_cache.h"

#include <SDL.h>

#include <utility>

namespace zw {

namespace {
constexpr long long kKeepFrames = 600;  // a label unseen for this many drawn frames gives its texture back
constexpr long long kSweepEvery = 120;  // drawn frames between looks for such labels
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer), raster_(std::make_unique<TextRaster>()) {}

// The textures belong to the renderer, so the cache must be destroyed before it.
TextCache::~TextCache() {
    for (auto& [k, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

void TextCache::draw(Entry& entry, const std::string& text, int pixelSize, bool bold, int wrapWidth, char hAlign) {
    // Cleared first, so a failed redraw leaves null and not a freed texture.
    if (entry.texture) SDL_DestroyTexture(std::exchange(entry.texture, nullptr));
    bool complete = true;
    SDL_Surface* s = raster_->render(text, pixelSize, bold, wrapWidth, hAlign, complete);
    // -1 marks a finished text, which get() then never redraws.
    entry.generation = complete ? -1 : raster_->generation();
    if (!s) return;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
    entry.id = nextId_++;
    entry.w = s->w;
    entry.h = s->h;
    SDL_FreeSurface(s);
    if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
    ++built_;
}

const TextCache::Entry* TextCache::get(const std::string& text, int pixelSize, bool bold, int wrapWidth, char hAlign) {
    if (text.empty() || pixelSize < 1) return nullptr;
    // The separator keeps "A1" at size 2 apart from "A" at size 12.
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) + hAlign;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        it = texts_.emplace(std::move(key), Entry{}).first;
        draw(it->second, text, pixelSize, bold, wrapWidth, hAlign);
    } else if (it->second.generation >= 0 && it->second.generation != raster_->generation()) {
        draw(it->second, text, pixelSize, bold, wrapWidth, hAlign);  // a face it lacked may be in now
    }
    it->second.lastUsed = frames_;
    return it->second.texture ? &it->second : nullptr;
}

TextCache::Extent TextCache::measure(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
    if (text.empty() || pixelSize < 1) return {};
    return raster_->measure(text, pixelSize, bold, wrapWidth);
}

void TextCache::endFrame() {
    if (frames_ % kSweepEvery != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A label last used in frame 100 stays at the sweep in frame 600 and goes at 720, 620
        // frames on.
        if (frames_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zw
