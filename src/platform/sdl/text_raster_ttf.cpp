// The desktop's text raster: SDL_ttf with the game's font (fonts.h). A character that the face
// of the label's weight lacks is drawn by the other weight's face when that has it, on the same
// baseline, and as the face's box when neither has it. The faces are files on the disk, so
// nothing is ever on its way: every text comes out complete and the generation stays 0.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/utf8.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/line_break.h"
#include "platform/sdl/text_raster.h"

namespace zw {

namespace {

// The widths of characters of one face at one size (the library's face of a weight is set to
// each size in turn, so the face alone does not say the size).
using Advances = std::unordered_map<char32_t, int>;

// The face of the asked weight at a size; the other weight's face draws what it lacks.
struct FaceSet {
    FontLibrary* library;
    int pixelSize;
    bool bold;
    TTF_Font* asked;  // null: no font

    // The face that draws a character: the asked one, or the other weight's face when only that
    // has it; a character neither has is drawn by the asked face, whose box shows that it is
    // missing. The other face is set to the size only when it is needed.
    TTF_Font* forChar(char32_t cp) const {
        if (TTF_GlyphIsProvided32(asked, Uint32(cp))) return asked;
        TTF_Font* other = library->get(pixelSize, !bold);
        return other && TTF_GlyphIsProvided32(other, Uint32(cp)) ? other : asked;
    }
};

// A piece of a line that one face draws.
struct Run {
    TTF_Font* font;
    std::string text;
};

// The line cut where the face that draws its characters changes (FaceSet::forChar).
std::vector<Run> runsOf(const std::string& line, const FaceSet& faces) {
    std::vector<Run> runs;
    for (const Utf8Char& c : decodeUtf8(line)) {
        TTF_Font* font = faces.forChar(c.cp);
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
    if (runs.size() == 1) return TTF_RenderUTF8_Blended(runs[0].font, runs[0].text.c_str(), white);
    std::vector<SDL_Surface*> parts;
    int width = 0, height = TTF_FontHeight(asked);
    for (const Run& r : runs) {
        SDL_Surface* part = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), white);
        if (!part) {
            for (SDL_Surface* p : parts) SDL_FreeSurface(p);
            return nullptr;
        }
        width += part->w;
        height = std::max(height, part->h + TTF_FontAscent(asked) - TTF_FontAscent(r.font));
        parts.push_back(part);
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int x = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (out) {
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

struct TextRaster::Faces {
    FontLibrary library;
    std::unordered_map<int, Advances> advances;  // by pixel size * 2 + bold

    FaceSet at(int pixelSize, bool bold) { return {&library, pixelSize, bold, library.get(pixelSize, bold)}; }
    Advances& advancesAt(int pixelSize, bool bold) { return advances[pixelSize * 2 + (bold ? 1 : 0)]; }

    std::vector<std::string> lines(const FaceSet& f, const std::string& text, int wrapWidth) {
        Advances& known = advancesAt(f.pixelSize, f.bold);
        return breakLines(text, wrapWidth, [&](char32_t cp) {
            if (auto it = known.find(cp); it != known.end()) return it->second;  // measured once per character
            int w = 0;
            if (TTF_SizeUTF8(f.forChar(cp), utf8Of(cp).c_str(), &w, nullptr) != 0) w = 0;
            known.emplace(cp, w);
            return w;
        });
    }
};

TextRaster::TextRaster() {
    if (!TTF_WasInit() && TTF_Init() != 0) logError(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    faces_ = std::make_unique<Faces>();
}

TextRaster::~TextRaster() = default;

int TextRaster::generation() { return 0; }

TextExtent TextRaster::measure(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
    TextExtent e;
    FaceSet f = faces_->at(pixelSize, bold);
    if (!f.asked || text.empty()) return e;
    const std::vector<std::string> broken = faces_->lines(f, text, wrapWidth);
    for (const std::string& line : broken)
        if (!line.empty()) e.width = std::max(e.width, widthOf(runsOf(line, f)));
    const int skip = std::max(1, TTF_FontLineSkip(f.asked));
    e.height = broken.empty() ? 0 : skip * int(broken.size() - 1) + std::max(1, TTF_FontHeight(f.asked));
    return e;
}

SDL_Surface* TextRaster::render(const std::string& text, int pixelSize, bool bold, int wrapWidth, char hAlign,
                                bool& complete) {
    complete = true;
    FaceSet f = faces_->at(pixelSize, bold);
    if (!f.asked || text.empty()) return nullptr;
    const std::vector<std::string> broken = faces_->lines(f, text, wrapWidth);
    if (broken.empty()) return nullptr;
    std::vector<SDL_Surface*> parts;
    parts.reserve(broken.size());
    int width = 0;
    for (const std::string& line : broken) {
        SDL_Surface* part = line.empty() ? nullptr : renderLine(runsOf(line, f), f.asked);
        if (!line.empty() && !part) logWarning(std::string("Cannot draw a line of text: ") + TTF_GetError());
        if (part) width = std::max(width, part->w);
        parts.push_back(part);
    }
    const int skip = std::max(1, TTF_FontLineSkip(f.asked));
    const int height = skip * int(broken.size() - 1) + std::max(1, TTF_FontHeight(f.asked));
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

}  // namespace zw
