#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdl/line_break.h"

namespace zw {

namespace {
constexpr long long kKeepFrames = 600;   // a label unseen for this many drawn frames gives its texture back
constexpr long long kSweepEvery = 120;   // drawn frames between looks for such labels
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!TTF_WasInit() && TTF_Init() != 0) logError(std::string("SDL_ttf cannot start: ") + TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [k, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

const TextCache::Entry* TextCache::get(const std::string& text, int pixelSize, bool bold, int wrapWidth, char hAlign) {
    if (text.empty() || pixelSize < 1) return nullptr;
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) + hAlign;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        Entry entry;
        if (TTF_Font* font = fonts_.get(pixelSize, bold)) {
            if (SDL_Surface* s = renderLines(font, advancesAt(pixelSize, bold), text, wrapWidth, hAlign)) {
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
        }
        it = texts_.emplace(std::move(key), entry).first;
    }
    it->second.lastUsed = frames_;
    return it->second.texture ? &it->second : nullptr;
}

TextCache::Extent TextCache::measure(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
    Extent e;
    TTF_Font* font = fonts_.get(pixelSize, bold);
    if (!font || text.empty()) return e;
    const std::vector<std::string> broken = lines(font, advancesAt(pixelSize, bold), text, wrapWidth);
    for (const std::string& line : broken) {
        int w = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, nullptr) == 0) e.width = std::max(e.width, w);
    }
    const int skip = std::max(1, TTF_FontLineSkip(font));
    e.height = broken.empty() ? 0 : skip * int(broken.size() - 1) + std::max(1, TTF_FontHeight(font));
    return e;
}

std::vector<std::string> TextCache::lines(TTF_Font* font, Advances& advances, const std::string& text, int wrapWidth) {
    return breakLines(text, wrapWidth, [&](char32_t cp) {
        if (auto it = advances.find(cp); it != advances.end()) return it->second;  // measured once per character
        int w = 0;
        if (TTF_SizeUTF8(font, utf8Of(cp).c_str(), &w, nullptr) != 0) w = 0;
        advances.emplace(cp, w);
        return w;
    });
}

SDL_Surface* TextCache::renderLines(TTF_Font* font, Advances& advances, const std::string& text, int wrapWidth,
                                    char hAlign) {
    const std::vector<std::string> broken = lines(font, advances, text, wrapWidth);
    if (broken.empty()) return nullptr;
    std::vector<SDL_Surface*> parts;
    parts.reserve(broken.size());
    int width = 0;
    for (const std::string& line : broken) {
        SDL_Surface* part = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!line.empty() && !part) logWarning(std::string("Cannot draw a line of text: ") + TTF_GetError());
        if (part) width = std::max(width, part->w);
        parts.push_back(part);
    }
    const int skip = std::max(1, TTF_FontLineSkip(font));
    const int height = skip * int(broken.size() - 1) + std::max(1, TTF_FontHeight(font));
    SDL_Surface* out = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (out) {
        // Transparent white, so linear filtering at glyph edges does not darken them.
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SDL_Surface* part = parts[i];
            if (!part) continue;
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
            int x = hAlign == 'L' ? 0 : hAlign == 'R' ? width - part->w : (width - part->w) / 2;
            SDL_Rect dst{x, skip * int(i), part->w, part->h};
            SDL_BlitSurface(part, nullptr, out, &dst);
        }
    }
    for (SDL_Surface* part : parts)
        if (part) SDL_FreeSurface(part);
    return out;
}

void TextCache::endFrame() {
    if (frames_ % kSweepEvery != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frames_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zw
