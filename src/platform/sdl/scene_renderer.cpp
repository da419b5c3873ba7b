/*
 * Recording a frame walks the object tree twice: once to gather which widget tints which graphic,
 * then depth first to draw, so that children lie over their parents and later siblings over
 * earlier ones. Drawing adds quads and fans to the draw list; nothing reaches the SDL renderer
 * until the list is submitted. The clip travels down the walk in the frame state and must match
 * the one set on the list, since one is used to skip drawing and the other to cut it. Sprite
 * textures, label textures and component kinds are kept from frame to frame.
 */
#include "platform/sdl/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/sdl/ad_drawing.h"
#include "platform/sdl/geometry.h"
#include "platform/sdl/image_decode.h"
#include "platform/ui/widgets.h"
#include "platform/ui/world_renderers.h"

namespace zw {

namespace {

// The alignment words of labels: "upperLeft" ... "lowerRight".
char horizontalOf(const std::string& a) {
    // A word with neither side in it is centred, so "upperLeft" gives L and "upperCenter" gives C.
    if (a.find("Left") != std::string::npos) return 'L';
    if (a.find("Right") != std::string::npos) return 'R';
    return 'C';
}
char verticalOf(const std::string& a) {
    // Searching backwards from position 0 tests the start of the word only. Words with neither
    // prefix are set in the middle.
    if (a.rfind("upper", 0) == 0) return 'U';
    if (a.rfind("lower", 0) == 0) return 'D';
    return 'M';
}

}  // namespace

// What one recording hands down the tree. The clip is in output pixels; a scroll view narrows it
// for its children and puts it back afterwards, while the other fields stay fixed during the walk.
struct SceneRenderer::Frame {
    Viewport view;
    Rect safe;  // the safe area, reference units
    float textScale = 1;
    const GameObject* selected = nullptr;
    std::optional<SDL_Rect> clip;
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer), texts_(renderer) {}

// The textures belong to the SDL renderer, so this object must be destroyed while that renderer
// still exists.
SceneRenderer::~SceneRenderer() {
    for (auto& [k, t] : sprites_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

// A failed image is stored with a null texture, so it is tried and logged once. A pending one is
// not stored and gives an empty texture for now.
DrawList::Texture SceneRenderer::spriteTexture(const std::string& file) {
    if (auto it = sprites_.find(file); it != sprites_.end()) return it->second;
    ImageState state = ImageState::Failed;
    std::string error;
    SDL_Surface* pixels = decodeImage(file, state, error);
    if (state == ImageState::Pending) return {};  // asked again when next drawn
    DrawList::Texture t{pixels ? SDL_CreateTextureFromSurface(renderer_, pixels) : nullptr};
    if (pixels) SDL_FreeSurface(pixels);
    if (!t.texture) logWarning("Cannot load the image " + file + ": " + (pixels ? SDL_GetError() : error));
    else SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    // Sprite textures live as long as the renderer; their ids stay apart from the labels'.
    t.id = (std::uint64_t(1) << 63) | std::uint64_t(sprites_.size());
    // The id above took the map's size before this insertion: the first sprite gets 0 in the low
    // bits, the second 1. Entries are not removed, so no id comes up twice.
    sprites_[file] = t;
    return t;
}

SceneRenderer::Kind SceneRenderer::kindOf(const Component& c) {
    const TypeInfo& t = c.typeInfo();
    // New types start as Other, and that answer is kept as well, so a type that draws nothing is
    // also tested just once. Of the tests below the first match wins.
    auto [it, added] = kinds_.try_emplace(&t, Kind::Other);
    if (added) {
        if (t.isA(typeOf<Image>())) it->second = Kind::Image;
        else if (t.isA(typeOf<Text>())) it->second = Kind::Text;
        else if (t.isA(typeOf<SpriteRenderer>())) it->second = Kind::SpriteRenderer;
        else if (t.isA(typeOf<TextMesh>())) it->second = Kind::TextMesh;
        else if (t.isA(typeOf<ScrollRect>())) it->second = Kind::ScrollRect;
        else if (t.isA(typeOf<Selectable>())) it->second = Kind::Selectable;
    }
    return it->second;
}

const DrawList& SceneRenderer::record(Engine& engine, const Viewport& view) {
    list_.reset();
    texts_.beginFrame();
    Frame f;
    f.view = view;
    f.safe = engine.screen().safe;
    f.textScale = engine.textScale();
    // Which graphics a widget tints by its state; the widget may come after its graphic.
    tints_.clear();
    for (GameObject* root : engine.roots()) collectTints(*root);
    // Sorted by graphic so that tintOf can use a binary search.
    std::stable_sort(tints_.begin(), tints_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (auto* es = EventSystem::current()) f.selected = es->currentSelectedGameObject();

    list_.setClip(nullptr);
    list_.clear({0, 0, 0, 255});
    // The bars beside a picture of a shape the layout does not fill stay black: nothing is drawn
    // outside the screen's part that the picture covers.
    SDL_Rect screenClip = pixelRect(view, view.screen);
    // Written without blending, so the screen colour replaces the black whatever its alpha.
    list_.fill({float(screenClip.x), float(screenClip.y), float(screenClip.w), float(screenClip.h)}, toSdl(screenColor_),
               SDL_BLENDMODE_NONE);
    f.clip = screenClip;
    list_.setClip(&screenClip);

    for (GameObject* root : engine.roots()) drawObject(*root, f);

    drawAdsLayer(list_, texts_, f.view, engine.screen());
    list_.setClip(nullptr);
    // The clip is lifted first, so the hint can also cover the bars beside the picture.
    if (engine.screen().turnHint) drawTurnHint(list_, texts_, f.view, engine.screen());
    texts_.endFrame();
    return list_;
}

void SceneRenderer::collectTints(GameObject& o) {
    // An inactive or destroyed object takes its whole subtree with it, the same rule as in
    // drawObject.
    if (!o.activeSelf() || o.destroyed()) return;
    for (auto& c : o.components())
        if (kindOf(*c) == Kind::Selectable) {
            auto* s = static_cast<const Selectable*>(c.get());
            if (s->targetGraphic) tints_.emplace_back(s->targetGraphic, s);
        }
    for (GameObject* ch : o.children()) collectTints(*ch);
}

// Draws the object's own components in their order, then the focus ring, then the children. A
// scroll view's clip is set only after the first two, so its own background and ring are cut by
// the outer clip and not by its own.
void SceneRenderer::drawObject(GameObject& o, Frame& f) {
    if (!o.activeSelf() || o.destroyed()) return;
    bool clips = false;
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        const Component* comp = c.get();
        switch (kindOf(*comp)) {
            case Kind::Image: drawImage(static_cast<const Image&>(*comp), f); break;
            case Kind::Text: drawText(static_cast<const Text&>(*comp), f); break;
            case Kind::SpriteRenderer: drawSpriteRenderer(static_cast<const SpriteRenderer&>(*comp), f); break;
            case Kind::TextMesh: drawTextMesh(static_cast<const TextMesh&>(*comp), f); break;
            case Kind::ScrollRect: clips = o.hasRect(); break;
            case Kind::Selectable:
            case Kind::Other: break;
        }
    }
    if (&o == f.selected && Input::navigatingByKeys()) drawFocusRing(o, f);
    std::optional<SDL_Rect> saved = f.clip;
    if (clips) {
        SDL_Rect mine = pixelRect(f.view, o.worldRect());
        SDL_Rect both = mine;
        // Nested scroll views show only their overlap: an outer clip from x 0 to 100 and an inner
        // one from 60 to 160 leave 60 to 100. With no overlap the result is empty.
        if (f.clip && !SDL_IntersectRect(&mine, &*f.clip, &both)) both = {0, 0, 0, 0};
        f.clip = both;
        // An empty clip rectangle means "no clipping" to SDL; a 1-pixel rectangle off screen hides all.
        SDL_Rect use = both.w > 0 && both.h > 0 ? both : SDL_Rect{-10, -10, 1, 1};
        list_.setClip(&use);
    }
    // Drawing never changes the tree, so the child list can be walked as it is.
    for (GameObject* ch : o.children()) drawObject(*ch, f);
    if (clips) {
        f.clip = saved;
        list_.setClip(saved ? &*saved : nullptr);
    }
}

namespace {
// The widget whose state tints this graphic, from the record's sorted list.
const Selectable* tintOf(const std::vector<std::pair<const Graphic*, const Selectable*>>& tints, const Graphic* g) {
    // Lands on the first pair for this graphic, or on a later graphic's pair or the end when no
    // widget tints it; the loop then finds nothing and the answer is null.
    auto it = std::lower_bound(tints.begin(), tints.end(), g, [](const auto& t, const Graphic* x) { return t.first < x; });
    // With several widgets on one graphic the last one in tree order wins (the sort keeps that order).
    const Selectable* found = nullptr;
    for (; it != tints.end() && it->first == g; ++it) found = it->second;
    return found;
}
}  // namespace

void SceneRenderer::drawImage(const Image& img, Frame& f) {
    const GameObject& o = *img.gameObject();
    if (!o.hasRect()) return;
    Color color = img.color * img.materialColor;
    if (const Selectable* s = tintOf(tints_, &img)) color = color * s->stateColor();
    // Leaving here means that a fully transparent image does not even get its file loaded.
    if (color.a <= 0) return;
    Rect lr = o.localRect();
    DrawList::Texture tex = img.sprite ? spriteTexture(img.sprite->file) : DrawList::Texture{};
    if (tex.texture && img.preserveAspect) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex.texture, nullptr, nullptr, &tw, &th);
        if (tw > 0 && th > 0 && lr.w > 0 && lr.h > 0) {
            // The smaller ratio makes the whole picture fit: a 200 by 100 texture in a 100 by 100
            // rectangle gives 0.5, so it is drawn 100 by 50 and moved up by 25 to the middle.
            float k = std::min(lr.w / tw, lr.h / th);
            float w = tw * k, h = th * k;
            lr = {lr.x + (lr.w - w) / 2, lr.y + (lr.h - h) / 2, w, h};
        }
    }
    Placement at{&o, &f.view};
    // Has to come before the clip test, which must judge the rectangle as it will be drawn.
    if (img.toScreenEdges && at.axisAligned()) lr = toScreenEdges(o, lr, f);
    if (clippedAway(at, lr, f)) return;
    float amount = clamp01(img.fillAmount);
    auto method = FillMethod(img.fillMethod);
    if (method != FillMethod::None && amount <= 0) return;
    // A partial fill cuts the texture along with the rectangle, so the picture is not squeezed.
    // With a width of 200, an amount of 0.25 and origin 1, x moves by 150, u starts at 0.75 and
    // the width becomes 50. A full amount falls through to the plain cases at the end.
    if (method == FillMethod::Horizontal && amount < 1) {
        UV uv;
        if (img.fillOrigin == 1) {
            lr.x += lr.w * (1 - amount);
            uv.u0 = 1 - amount;
        } else {
            uv.u1 = amount;
        }
        lr.w *= amount;
        drawQuad(list_, tex, at, lr, uv, color);
    } else if (method == FillMethod::Vertical && amount < 1) {
        // Local y grows upwards while v grows down the picture. At 0.25 from the top, y moves up
        // by three quarters of the height and v runs from 0 to 0.25; from the bottom, y stays and
        // v runs from 0.75 to 1.
        UV uv;
        if (img.fillOrigin == 1) {  // from the top
            lr.y += lr.h * (1 - amount);
            uv.v1 = amount;
        } else {
            uv.v0 = 1 - amount;
        }
        lr.h *= amount;
        drawQuad(list_, tex, at, lr, uv, color);
    } else if (method == FillMethod::Radial360 && amount < 1) {
        drawFan(list_, tex, at, lr, lr.center(), radialRim(lr, amount, img.fillOrigin, img.fillClockwise), false, color);
    } else if (!tex.texture && img.cornerRadius > 0) {
        drawFan(list_, {}, at, lr, lr.center(), roundedRim(lr, img.cornerRadius), true, color);
    } else {
        drawQuad(list_, tex, at, lr, {}, color);
    }
}

Rect SceneRenderer::toScreenEdges(const GameObject& o, Rect lr, const Frame& f) const {
    const Rect r = o.worldRect(), safe = f.safe, screen = f.view.screen;
    const Vec3 scale = o.lossyScale();
    // The growth below is divided by the scale, so zero cannot be used, and a negative scale would
    // turn the edges round.
    if (scale.x <= 0 || scale.y <= 0) return lr;
    constexpr float kOnEdge = 0.5f;  // reference units
    auto on = [](float a, float b) { return std::fabs(a - b) < kOnEdge; };
    if (on(r.x, safe.x)) {
        // World distance turned into local units: a safe area starting 40 in from the screen's
        // edge, at scale 2, adds 20. On this side the origin moves as well as the width; on the
        // far side the width alone grows.
        const float grow = (safe.x - screen.x) / scale.x;
        lr.x -= grow, lr.w += grow;
    }
    if (on(r.x + r.w, safe.x + safe.w)) lr.w += (screen.x + screen.w - safe.x - safe.w) / scale.x;
    if (on(r.y, safe.y)) {
        const float grow = (safe.y - screen.y) / scale.y;
        lr.y -= grow, lr.h += grow;
    }
    if (on(r.y + r.h, safe.y + safe.h)) lr.h += (screen.y + screen.h - safe.y - safe.h) / scale.y;
    return lr;
}

void SceneRenderer::drawText(const Text& t, Frame& f) {
    const GameObject& o = *t.gameObject();
    if (!o.hasRect() || t.text.empty()) return;
    Color color = t.color;
    if (const Selectable* s = tintOf(tints_, &t)) color = color * s->stateColor();
    if (color.a <= 0) return;
    Rect lr = o.localRect();
    char h = horizontalOf(t.alignment), v = verticalOf(t.alignment);
    int px = labelPixelSize(t, f.view.scale, f.textScale);
    // Must be computed just as in measureAt, or the lines drawn would not be the ones the size was
    // chosen for. At least 1, because 0 asks for no wrapping.
    int wrap = t.wrap ? std::max(1, int(std::lround(lr.w * f.view.scale))) : 0;
    const TextCache::Entry* tt = texts_.get(t.text, px, t.bold, wrap, h);
    if (!tt) return;
    float w = tt->w / f.view.scale, hgt = tt->h / f.view.scale;
    // The block is placed by its lower left corner with y upwards: 30 units of text in a box 100
    // high sit at 70 for upper, 35 for middle and 0 for lower.
    float x = h == 'L' ? lr.x : h == 'R' ? lr.x + lr.w - w : lr.x + (lr.w - w) / 2;
    float y = v == 'U' ? lr.y + lr.h - hgt : v == 'D' ? lr.y : lr.y + (lr.h - hgt) / 2;
    // (Looked up in the cache all the same, so that a row scrolled out of view keeps its text.)
    Placement at{&o, &f.view};
    if (t.keepUpright) {
        const float r = normalizedDegrees(o.rotation());
        // A label more than a quarter turn over is turned about its rectangle's centre. At exactly
        // 90 or 270 degrees it is left as it is.
        if (r > 90 && r < 270) at.turned = true, at.turnCentre = lr.center();
    }
    if (clippedAway(at, {x, y, w, hgt}, f)) return;
    drawQuad(list_, {tt->texture, tt->id}, at, {x, y, w, hgt}, {}, color);
}

bool SceneRenderer::clippedAway(const Placement& at, Rect local, const Frame& f) {
    if (!f.clip) return false;
    const SDL_Rect& c = *f.clip;
    if (c.w <= 0 || c.h <= 0) return true;
    const Vec2 corners[4] = {at.toPixels({local.x, local.y}), at.toPixels({local.x + local.w, local.y}),
                             at.toPixels({local.x, local.y + local.h}), at.toPixels({local.x + local.w, local.y + local.h})};
    // The test uses the box around the four corners, so a rotated rectangle may be kept although
    // it misses the clip, but one that reaches into it is not dropped.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& p : corners) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // A pixel's margin: what is drawn at the clip's edge stays.
    return x1 < float(c.x) - 1 || x0 > float(c.x + c.w) + 1 || y1 < float(c.y) - 1 || y0 > float(c.y + c.h) + 1;
}

void SceneRenderer::drawSpriteRenderer(const SpriteRenderer& s, Frame& f) {
    if (!s.sprite) return;
    DrawList::Texture tex = spriteTexture(s.sprite->file);
    // Unlike a UI image, a world sprite without a texture draws nothing. Its quad is centred on
    // the object's origin.
    if (!tex.texture) return;
    drawQuad(list_, tex, Placement{s.gameObject(), &f.view}, {-s.size.x / 2, -s.size.y / 2, s.size.x, s.size.y}, {},
             s.color);
}

void SceneRenderer::drawTextMesh(const TextMesh& t, Frame& f) {
    // World text follows the view's scale but not the player's text scale, and it does not wrap.
    // Having no rectangle, it is aligned to the object's origin: L starts there, R ends there, and
    // U hangs below it.
    int px = int(std::lround(t.fontSize * f.view.scale));
    char h = horizontalOf(t.alignment), v = verticalOf(t.alignment);
    const TextCache::Entry* tt = texts_.get(t.text, px, false, 0, h);
    if (!tt) return;
    float w = tt->w / f.view.scale, hgt = tt->h / f.view.scale;
    float x = h == 'L' ? 0 : h == 'R' ? -w : -w / 2;
    float y = v == 'U' ? -hgt : v == 'D' ? 0 : -hgt / 2;
    drawQuad(list_, {tt->texture, tt->id}, Placement{t.gameObject(), &f.view}, {x, y, w, hgt}, {}, t.color);
}

void SceneRenderer::drawFocusRing(const GameObject& o, Frame& f) {
    if (!o.hasRect()) return;
    Rect r = o.worldRect();
    float k = 5;  // ring width in reference pixels
    // The rectangle is already in world units, so the placement has no object.
    Placement at{nullptr, &f.view};
    Color ring{1.0f, 0.78f, 0.15f, 1};
    // The ring lies outside the rectangle. The two long strips take in the corners and the side
    // strips do not, so no part is painted twice: 100 by 40 gives strips of 110 by 5 and of 5 by
    // 40.
    drawQuad(list_, {}, at, {r.x - k, r.y - k, r.w + 2 * k, k}, {}, ring);
    drawQuad(list_, {}, at, {r.x - k, r.y + r.h, r.w + 2 * k, k}, {}, ring);
    drawQuad(list_, {}, at, {r.x - k, r.y, k, r.h}, {}, ring);
    drawQuad(list_, {}, at, {r.x + r.w, r.y, k, r.h}, {}, ring);
}

}  // namespace zw
