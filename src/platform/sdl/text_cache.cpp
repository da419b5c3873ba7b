/*
 * Turns each label into a white texture once and hands the same texture out until the label falls
 * out of use. A miss in get() passes through three steps: the face is fetched, lines() breaks the
 * text, and renderLines() stacks the lines on one surface that becomes the texture. measure()
 * takes the same path up to the break and then does only the arithmetic, so its block matches what
 * get() would draw. Both share the character widths kept per size and weight. beginFrame() moves
 * the frame counter, get() stamps entries with it, and endFrame() drops entries by that stamp.
 */
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/utf8.h"
#include "platform/sdl/line_break.h"

namespace zw {

namespace {
constexpr long long kKeepFrames = 600;   // a label unseen for this many drawn frames gives its texture back
constexpr long long kSweepEvery = 120;   // drawn frames between looks for such labels

// A piece of a line that one face draws.
struct Run {
    TTF_Font* font;
    std::string text;
};

}  // namespace

// The face that draws a character: the asked one, or the other weight's face when only that has
// it (the web build's bold face holds only the shipped game's characters); a character neither
// has is drawn by the asked face, whose box shows that it is missing. The other face is set to
// the size only when it is needed.
TTF_Font* TextCache::Faces::forChar(char32_t cp) const {
    if (TTF_GlyphIsProvided32(asked, Uint32(cp))) return asked;
    TTF_Font* other = library->get(pixelSize, !bold);
    return other && TTF_GlyphIsProvided32(other, Uint32(cp)) ? other : asked;
}

namespace {

// The line cut where the face that draws its characters changes (TextCache::Faces::forChar).
template <class Faces>
std::vector<Run> runsOf(const std::string& line, const Faces& faces) {
    // The faces come as a template parameter because TextCache::Faces is private: a function
    // outside the class cannot name it, but can deduce it.
    std::vector<Run> runs;
    for (const Utf8Char& c : decodeUtf8(line)) {
        TTF_Font* font = faces.forChar(c.cp);
        // Only a change of face starts a new run, so "abXc" with X found only in the other face
        // gives "ab", "X" and "c". An empty line gives no runs.
        if (runs.empty() || runs.back().font != font) runs.push_back({font, {}});
        runs.back().text.append(line, c.begin, c.end - c.begin);
    }
    return runs;
}

int widthOf(const std::vector<Run>& runs) {
    int width = 0;
    for (const Run& r : runs) {
        int w = 0;
        if (TTF_SizeUTF8(r.font, r.text.c_str(), &w, nullptr) == 0) width += w;
    }
    return width;
}

// One line, white on transparent, its runs side by side on the asked face's baseline.
SDL_Surface* renderLine(const std::vector<Run>& runs, TTF_Font* asked) {
    const SDL_Color white{255, 255, 255, 255};
    // With a single face there is nothing to join, so its surface goes straight to the caller, who
    // frees it.
    if (runs.size() == 1) return TTF_RenderUTF8_Blended(runs[0].font, runs[0].text.c_str(), white);
    std::vector<SDL_Surface*> parts;
    int width = 0, height = TTF_FontHeight(asked);
    for (const Run& r : runs) {
        SDL_Surface* part = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), white);
        if (!part) {
            // The pieces made so far belong to this function, so they are freed before the whole
            // line is given up.
            for (SDL_Surface* p : parts) SDL_FreeSurface(p);
            return nullptr;
        }
        width += part->w;
        // A run with a smaller ascent sits lower to share the baseline, which may need more
        // height: ascents of 20 (asked) and 18 (run) shift a 25 pixel part down by 2, so the line
        // needs 27.
        height = std::max(height, part->h + TTF_FontAscent(asked) - TTF_FontAscent(r.font));
        parts.push_back(part);
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int x = 0;
    // Runs even when the joined surface could not be made, because it also frees the parts.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (out) {
            // Without blending, the blit copies the glyphs' colour and alpha unchanged.
            SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, TTF_FontAscent(asked) - TTF_FontAscent(runs[i].font), parts[i]->w, parts[i]->h};
            SDL_BlitSurface(parts[i], nullptr, out, &dst);
        }
        x += parts[i]->w;
        SDL_FreeSurface(parts[i]);
    }
    return out;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!TTF_WasInit() && TTF_Init() != 0) logError(std::string("SDL_ttf cannot start: ") + TTF_GetError());
}

// The renderer must still exist here, because SDL destroys a renderer's textures along with it and
// these pointers would then dangle.
TextCache::~TextCache() {
    for (auto& [k, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

const TextCache::Entry* TextCache::get(const std::string& text, int pixelSize, bool bold, int wrapWidth, char hAlign) {
    if (text.empty() || pixelSize < 1) return nullptr;
    // "Hi" at 24, bold, wrapped at 300 and centred becomes "Hi", the separator, then "24b300C".
    // Without the separator, "A1" at size 24 and "A" at size 124 would share a key.
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) + hAlign;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        Entry entry;
        if (Faces f = faces(pixelSize, bold); f.asked) {
            if (SDL_Surface* s = renderLines(f, advancesAt(pixelSize, bold), text, wrapWidth, hAlign)) {
                entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
                // Ids count up and are not given out again, whereas SDL may reuse a destroyed
                // texture's address for a new one.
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
        // A failed build is stored too, with a null texture, so a label that cannot be drawn is
        // not tried again on every frame.
        it = texts_.emplace(std::move(key), entry).first;
    }
    // Hits and failures are both stamped. The returned pointer survives later insertions, since an
    // unordered_map does not move its elements, but not the entry's removal in endFrame().
    it->second.lastUsed = frames_;
    return it->second.texture ? &it->second : nullptr;
}

TextCache::Extent TextCache::measure(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
    Extent e;
    Faces f = faces(pixelSize, bold);
    if (!f.asked || text.empty()) return e;
    const std::vector<std::string> broken = lines(f, advancesAt(pixelSize, bold), text, wrapWidth);
    for (const std::string& line : broken)
        if (!line.empty()) e.width = std::max(e.width, widthOf(runsOf(line, f)));
    const int skip = std::max(1, TTF_FontLineSkip(f.asked));
    // The last line counts its full height and the others the line skip: three lines with skip 30
    // and height 28 take 2 * 30 + 28 = 88. renderLines() must use the same formula.
    e.height = broken.empty() ? 0 : skip * int(broken.size() - 1) + std::max(1, TTF_FontHeight(f.asked));
    return e;
}

TextCache::Faces TextCache::faces(int pixelSize, bool bold) { return {&fonts_, pixelSize, bold, fonts_.get(pixelSize, bold)}; }

std::vector<std::string> TextCache::lines(const Faces& f, Advances& advances, const std::string& text, int wrapWidth) {
    return breakLines(text, wrapWidth, [&](char32_t cp) {
        if (auto it = advances.find(cp); it != advances.end()) return it->second;  // measured once per character
        int w = 0;
        // Measured with the face that will draw the character. A failure is remembered as width 0.
        // Kerning between neighbours is not included, which is why measure() takes final widths
        // from whole runs.
        if (TTF_SizeUTF8(f.forChar(cp), utf8Of(cp).c_str(), &w, nullptr) != 0) w = 0;
        advances.emplace(cp, w);
        return w;
    });
}

SDL_Surface* TextCache::renderLines(const Faces& f, Advances& advances, const std::string& text, int wrapWidth,
                                    char hAlign) {
    const std::vector<std::string> broken = lines(f, advances, text, wrapWidth);
    if (broken.empty()) return nullptr;
    std::vector<SDL_Surface*> parts;
    parts.reserve(broken.size());
    int width = 0;
    for (const std::string& line : broken) {
        SDL_Surface* part = line.empty() ? nullptr : renderLine(runsOf(line, f), f.asked);
        if (!line.empty() && !part) logWarning(std::string("Cannot draw a line of text: ") + TTF_GetError());
        if (part) width = std::max(width, part->w);
        // Empty and failed lines keep a null place, so that the index still gives the line's row
        // below.
        parts.push_back(part);
    }
    const int skip = std::max(1, TTF_FontLineSkip(f.asked));
    const int height = skip * int(broken.size() - 1) + std::max(1, TTF_FontHeight(f.asked));
    // If no line produced any pixels there is no surface, and get() stores an entry without a
    // texture.
    SDL_Surface* out = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (out) {
        // Transparent white, so linear filtering at glyph edges does not darken them.
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SDL_Surface* part = parts[i];
            if (!part) continue;
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
            // In a block 200 wide, a line of 120 starts at 0 for 'L', at 80 for 'R' and at 40 for
            // any other letter.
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
        // Removal waits for a sweep: a label last used in frame 120 is exactly 600 old at frame
        // 720 and stays, then goes at frame 840.
        if (frames_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zw
