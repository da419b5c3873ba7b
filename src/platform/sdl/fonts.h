#pragma once
// The game's font, Noto Sans CJK TC (face 3 of Debian's NotoSansCJK .ttc files), opened with
// SDL_ttf at the sizes that labels ask for. The file is found without fontconfig: ZW_FONT from
// the environment, the asset folder's fonts/, the usual system font folders, then a search of them.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace zw {

struct FontFace {
    std::string file;  // empty: none found
    int index = 0;     // face index inside a collection
    bool synthesizedBold = false;  // no bold file: SDL_ttf emboldens the regular face
};

// The regular and bold faces to use. Logs a warning once when it falls back to another font.
FontFace findFontFace(bool bold);

// Fonts by pixel size and weight, opened on first use and kept until the library goes.
// Needs TTF_Init to have been called.
class FontLibrary {
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null when no font can be opened (the error is logged once).
    TTF_Font* get(int pixelSize, bool bold);

private:
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    bool reportedFailure_ = false;
};

// Asks the faces that labels are drawn with (regular and bold) whether they have a character.
// Starts SDL_ttf for as long as it lives when nothing else has.
class GlyphCoverage {
public:
    GlyphCoverage();
    ~GlyphCoverage();
    GlyphCoverage(const GlyphCoverage&) = delete;
    GlyphCoverage& operator=(const GlyphCoverage&) = delete;

    // False when no font could be opened: then nothing can be asked.
    bool available() const { return regular_ && bold_; }
    // The font file that is asked.
    std::string fontFile() const { return findFontFace(false).file; }
    // Both faces have a glyph for the code point. Line breaks and tabs are never drawn as glyphs
    // and always count as drawable.
    bool canDraw(char32_t cp) const;

private:
    bool startedTtf_ = false;
    std::unique_ptr<FontLibrary> fonts_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
};

}  // namespace zw
