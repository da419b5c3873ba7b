#pragma once
// The game's font on a desktop, Noto Sans CJK TC (face 3 of Debian's NotoSansCJK .ttc files),
// opened with SDL_ttf at the sizes that labels ask for. The file is found without fontconfig: ZW_FONT from
// the environment, the asset folder's fonts/, the usual system font folders, then a search of them.
#include <memory>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace zw {

struct FontFace {
    std::string file;              // empty: none found
    int index = 0;                 // face index inside a collection
    bool synthesizedBold = false;  // no bold file: SDL_ttf emboldens the regular face
};

// The regular or bold face to use, looked for now (a FontLibrary looks once for each). Logs a
// warning when it falls back to another font.
FontFace findFontFace(bool bold);

// The regular and the bold face, each opened once on first use (opening a CJK collection is
// the costly part) and set to the pixel size that each use asks for. Needs TTF_Init to have
// been called.
class FontLibrary {
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face of that weight, set to that size until a later call sets another. Null when no
    // font can be opened (the error is logged once).
    TTF_Font* get(int pixelSize, bool bold);

    // Faces opened so far, for tests.
    int facesOpened() const { return facesOpened_; }

private:
    struct Face {
        TTF_Font* font = nullptr;
        bool opened = false;
        int size = 0;
    };
    Face faces_[2];  // regular, bold
    bool reportedFailure_ = false;
    int facesOpened_ = 0;
};

// Asks the faces that labels are drawn with (regular and bold) whether they have a character:
// on a desktop the game's font files, which it opens with SDL_ttf (started for as long as it lives
// when nothing else has); in a browser the page's faces (platform/browser/text_raster_canvas.cpp).
class GlyphCoverage {
public:
    GlyphCoverage();
    ~GlyphCoverage();
    GlyphCoverage(const GlyphCoverage&) = delete;
    GlyphCoverage& operator=(const GlyphCoverage&) = delete;

    // False when no font could be opened: then nothing can be asked.
    bool available() const;
    // A face has a glyph for the code point: labels of either weight draw it, since a label takes
    // what its own face lacks from the other (text_raster.h). Line breaks and tabs are never drawn
    // as glyphs and always count as drawable.
    bool canDraw(char32_t cp) const;

private:
    struct Faces;
    std::unique_ptr<Faces> faces_;
};

}  // namespace zw
