#pragma once
// Text drawn once into textures and kept: a label's texture is made when its text, size,
// weight, wrap width or alignment first appear, reused while it is drawn, and given back once it
// has not been drawn for a while. The pixels come from the target's text raster (text_raster.h):
// lines broken by Chinese typesetting rules, in the game's font on a desktop and in the device's
// own fonts in a browser. A text drawn while a face it needs was still on its way is drawn again
// once the face is in.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/sdl/text_raster.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace zw {

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
        std::uint64_t id = 0;  // unique to this texture in this cache (draw_list.h)
        int generation = -1;   // the raster's generation it was drawn in, while a face it needs was missing
    };
    // White glyphs on transparent, coloured when drawn; wrapWidth <= 0 breaks only at "\n";
    // hAlign 'L', 'C' or 'R' aligns the lines. Null for empty text or no font.
    const Entry* get(const std::string& text, int pixelSize, bool bold, int wrapWidth, char hAlign);
    // The block that the text's lines take at that size and wrap width, in output pixels,
    // without drawing it; zero for empty text or no font.
    using Extent = TextExtent;
    Extent measure(const std::string& text, int pixelSize, bool bold, int wrapWidth);
    // Moves on when the faces change, so that measurements kept elsewhere can start over.
    int generation() { return raster_->generation(); }
    // Around each drawn frame; now and then the end gives back what was not drawn for a while.
    void beginFrame() { ++frames_; }
    void endFrame();
    // Text textures made so far (tests: a label is rebuilt only when it changes).
    int built() const { return built_; }

private:
    void draw(Entry& entry, const std::string& text, int pixelSize, bool bold, int wrapWidth, char hAlign);

    SDL_Renderer* renderer_;
    std::unique_ptr<TextRaster> raster_;
    std::unordered_map<std::string, Entry> texts_;
    long long frames_ = 0;
    int built_ = 0;
    std::uint64_t nextId_ = 1;
};

}  // namespace zw
