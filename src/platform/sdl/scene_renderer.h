#pragma once
// Draws the engine's object tree with an SDL_Renderer: the window's, or a software renderer on
// a surface for screenshots (screenshot.h); both go through this one code path.
//
// Implements: UI images (sprite or plain, colour x material colour x selectable state tint,
// horizontal / vertical / radial fills, rounded plain panels, preserve-aspect), text labels
// (Noto Sans CJK TC, size, bold, colour, nine alignments, wrapping in the label's rectangle by
// Chinese line-breaking rules, see line_break.h; the engine's text scale where the label's
// rectangle has room, see label_fit.cpp),
// world-space sprites and texts, rotation and scale of every object, scroll-view clipping,
// a focus ring on the selected widget, and the ads layer's test banner and interstitial.
// Does not implement: masks other than scroll views, outlines or shadows, sorting orders.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/viewport.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace zw {

class Image;
class Text;
class SpriteRenderer;
class TextMesh;
class Selectable;

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the output, draws the scene and the ads layer. Does not present.
    void draw(Engine& engine, const Viewport& view);

    // Counts for tests: text textures made so far (a label is rebuilt only when it changes).
    int textTexturesBuilt() const { return textBuilds_; }

    // A label as drawn: the font's pixel size and the block its lines take (reference units),
    // at the view's scale and the engine's text scale (label_fit.cpp).
    struct LabelFit {
        int pixelSize = 0;
        float width = 0, height = 0;
    };
    LabelFit measureLabel(const Text& t, float viewScale, float textScale);

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
    };
    struct Frame;

    void drawObject(GameObject& o, Frame& f);
    void drawImage(const Image& img, Frame& f);
    void drawText(const Text& t, Frame& f);
    void drawSpriteRenderer(const SpriteRenderer& s, Frame& f);
    void drawTextMesh(const TextMesh& t, Frame& f);
    void drawFocusRing(const GameObject& o, Frame& f);
    void drawAds(Frame& f);
    // A label's texture: white glyphs, coloured when drawn. Null for empty text or no font.
    const TextTexture* textTexture(const std::string& text, int pixelSize, bool bold, int wrapWidth, char hAlign);
    // The text broken into lines (wrapWidth <= 0: only at "\n"), each aligned in one surface.
    SDL_Surface* renderLines(TTF_Font* font, const std::string& text, int wrapWidth, char hAlign);
    int advanceOf(TTF_Font* font, char32_t cp);  // measured once per code point and font
    SDL_Texture* spriteTexture(const std::string& file);
    void sweepTextCache();
    int labelPixelSize(const Text& t, float viewScale, float textScale);
    LabelFit measureAt(const Text& t, int pixelSize, float viewScale);

    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    std::unordered_map<std::string, TextTexture> texts_;
    std::unordered_map<std::string, SDL_Texture*> sprites_;
    std::unordered_map<TTF_Font*, std::unordered_map<char32_t, int>> advances_;
    std::unordered_map<std::string, int> fits_;  // label and box -> the pixel size that fits
    long long drawCount_ = 0;
    int textBuilds_ = 0;
};

}  // namespace zw
