#pragma once
// Text drawn once into textures and kept: a label's texture is made when its text, size,
// weight, wrap width or alignment first appear, reused while it is drawn, and given back once it
// has not been drawn for a while. Lines are broken by Chinese typesetting rules (line_break.h),
// with each character's width measured once per font. A character that the face of the label's
// weight lacks is drawn by the other weight's face when that has it, on the same baseline (the
// web build's bold face holds only the shipped game's characters; a player's own list may hold
// others), and as the face's box when neither has it.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/fonts.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace zw {

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);  // starts SDL_ttf if nothing has yet
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
        std::uint64_t id = 0;  // unique to this texture in this cache (draw_list.h)
    };
    // White glyphs on transparent, coloured when drawn; wrapWidth <= 0 breaks only at "\n";
    // hAlign 'L', 'C' or 'R' aligns the lines. Null for empty text or no font.
    const Entry* get(const std::string& text, int pixelSize, bool bold, int wrapWidth, char hAlign);
    // The block that the text's lines take at that size and wrap width, in output pixels,
    // without drawing it; zero for empty text or no font.
    struct Extent {
        int width = 0, height = 0;
    };
    Extent measure(const std::string& text, int pixelSize, bool bold, int wrapWidth);
    // Around each drawn frame; now and then the end gives back what was not drawn for a while.
    void beginFrame() { ++frames_; }
    void endFrame();
    // Text textures made so far (tests: a label is rebuilt only when it changes).
    int built() const { return built_; }

private:
    // The widths of characters of one face at one size (the library's face of a weight is set to
    // each size in turn, so the face alone does not say the size).
    using Advances = std::unordered_map<char32_t, int>;
    Advances& advancesAt(int pixelSize, bool bold) { return advances_[pixelSize * 2 + (bold ? 1 : 0)]; }
    // The face of the asked weight at a size; the other weight's face draws what it lacks.
    struct Faces {
        FontLibrary* library;
        int pixelSize;
        bool bold;
        TTF_Font* asked;  // null: no font
        TTF_Font* forChar(char32_t cp) const;
    };
    Faces faces(int pixelSize, bool bold);
    std::vector<std::string> lines(const Faces& f, Advances& advances, const std::string& text, int wrapWidth);
    SDL_Surface* renderLines(const Faces& f, Advances& advances, const std::string& text, int wrapWidth, char hAlign);

    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    std::unordered_map<std::string, Entry> texts_;
    std::unordered_map<int, Advances> advances_;  // by pixel size * 2 + bold
    long long frames_ = 0;
    int built_ = 0;
    std::uint64_t nextId_ = 1;
};

}  // namespace zw
