#pragma once
// Draws the engine's object tree with an SDL_Renderer: the window's, or a software renderer on
// a surface for screenshots (screenshot.h); both go through this one code path. A frame is first
// recorded into a draw list (draw_list.h), whose hash tells a window whether the picture
// changed, then submitted. Its parts: the drawing primitives (geometry.h), the label textures
// (text_cache.h), the ads layer (ad_drawing.h).
//
// Implements: UI images (sprite or plain, colour x material colour x selectable state tint,
// horizontal / vertical / radial fills, rounded plain panels, preserve-aspect, drawn on to the
// screen's edges past the safe area), text labels (the target's text raster, size, bold, colour, nine
// alignments, wrapping in the label's rectangle by Chinese line-breaking rules, see
// line_break.h; the engine's text scale where the label's rectangle has room, see
// label_fit.cpp; kept upright on a turning parent), world-space sprites and texts, rotation and
// scale of every object, scroll-view clipping, a focus ring on the selected widget while the
// player steers by keys, the ads layer's test banner and interstitial, and the hint to turn a
// phone held in landscape over everything.
// Does not implement: masks other than scroll views, outlines or shadows, sorting orders.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/viewport.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace zw {

class Graphic;
class Image;
class Text;
class SpriteRenderer;
class TextMesh;
class Selectable;
struct Placement;

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Records the frame: clearing the output, the scene as it is laid out and the ads layer.
    // Returns the draw list, which stays valid until the next record.
    const DrawList& record(Engine& engine, const Viewport& view);
    // Draws the recorded frame. Does not present.
    void submit() { list_.submit(renderer_); }
    // Both at once (screenshots).
    void draw(Engine& engine, const Viewport& view) {
        record(engine, view);
        submit();
    }

    // What the screen shows where the scene draws nothing (dark grey; a test may make it stand out).
    void setScreenColor(Color c) { screenColor_ = c; }

    // Counts for tests: text textures made so far (a label is rebuilt only when it changes).
    int textTexturesBuilt() const { return texts_.built(); }

    // A label as drawn: the font's pixel size and the block its lines take (reference units),
    // at the view's scale and the engine's text scale (label_fit.cpp).
    struct LabelFit {
        int pixelSize = 0;
        float width = 0, height = 0;
    };
    LabelFit measureLabel(const Text& t, float viewScale, float textScale);

private:
    struct Frame;
    // What the drawing of a component is, found once per type (no cast per component and frame).
    enum class Kind : std::uint8_t { Other, Image, Text, SpriteRenderer, TextMesh, ScrollRect, Selectable };
    Kind kindOf(const Component& c);

    void collectTints(GameObject& o);
    void drawObject(GameObject& o, Frame& f);
    void drawImage(const Image& img, Frame& f);
    void drawText(const Text& t, Frame& f);
    void drawSpriteRenderer(const SpriteRenderer& s, Frame& f);
    void drawTextMesh(const TextMesh& t, Frame& f);
    void drawFocusRing(const GameObject& o, Frame& f);
    // An image's local rectangle grown from the safe area's edges it lies on to the screen's.
    Rect toScreenEdges(const GameObject& o, Rect local, const Frame& f) const;
    // Whether a local rectangle lies wholly outside the clip of the scroll view it is drawn in,
    // where all of it would be cut away: a long list's rows out of view are then not drawn.
    static bool clippedAway(const Placement& at, Rect local, const Frame& f);
    DrawList::Texture spriteTexture(const std::string& file);
    int labelPixelSize(const Text& t, float viewScale, float textScale);
    LabelFit measureAt(const Text& t, int pixelSize, float viewScale);

    SDL_Renderer* renderer_;
    Color screenColor_{26 / 255.0f, 26 / 255.0f, 30 / 255.0f, 1};
    TextCache texts_;
    DrawList list_;
    std::unordered_map<std::string, DrawList::Texture> sprites_;
    std::unordered_map<std::string, int> fits_;  // label and box -> the pixel size that fits
    int fitsGeneration_ = 0;                     // the text raster's generation they were measured in
    std::unordered_map<const TypeInfo*, Kind> kinds_;
    std::vector<std::pair<const Graphic*, const Selectable*>> tints_;  // reused by each record
};

}  // namespace zw
