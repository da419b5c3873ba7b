#pragma once
// How a label's text becomes pixels, for the text cache (text_cache.h): its lines broken by
// Chinese typesetting rules (line_break.h) with each character's width measured once per face
// and size, drawn white on transparent so that a label's colour tints it. Each target has its
// own: SDL_ttf with the game's font files on a desktop (text_raster_ttf.cpp), the browser's
// Canvas 2D in the device's own fonts on the web (platform/browser/text_raster_canvas.cpp).
#include <memory>
#include <string>

struct SDL_Surface;

namespace zw {

// The block that a text's lines take, in output pixels.
struct TextExtent {
    int width = 0, height = 0;
};

class TextRaster {
public:
    TextRaster();
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // The text's lines, white on transparent (an RGBA32 surface the caller frees); wrapWidth <= 0
    // breaks only at "\n"; hAlign 'L', 'C' or 'R' aligns the lines. Null for empty text or no
    // font. `complete` is false when a face that the text needs is still on its way: the text is
    // then drawn again once generation() has moved on.
    SDL_Surface* render(const std::string& text, int pixelSize, bool bold, int wrapWidth, char hAlign, bool& complete);
    // The block the text's lines take at that size and wrap width, without drawing it; zero for
    // empty text or no font.
    TextExtent measure(const std::string& text, int pixelSize, bool bold, int wrapWidth);
    // Moves on whenever the faces change (a face that was on its way arrived): what was drawn or
    // measured before may come out otherwise now.
    int generation();

private:
    struct Faces;
    std::unique_ptr<Faces> faces_;
};

}  // namespace zw
