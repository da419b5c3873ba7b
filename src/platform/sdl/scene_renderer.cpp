#include "platform/sdl/scene_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/core/log.h"
#include "platform/sdl/ad_overlay.h"
#include "platform/sdl/line_break.h"
#include "platform/ui/widgets.h"
#include "platform/ui/world_renderers.h"

namespace zw {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr long long kTextKeepDraws = 600;  // a label unseen for this many draws gives its texture back

struct UV {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v0 is the top of the texture
};

Uint8 to8(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color toSdl(Color c) { return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)}; }

// The alignment words of labels: "upperLeft" ... "lowerRight".
char horizontalOf(const std::string& a) {
    if (a.find("Left") != std::string::npos) return 'L';
    if (a.find("Right") != std::string::npos) return 'R';
    return 'C';
}
char verticalOf(const std::string& a) {
    if (a.rfind("upper", 0) == 0) return 'U';
    if (a.rfind("lower", 0) == 0) return 'D';
    return 'M';
}

float normalizedDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360;
    return d;
}

}  // namespace

struct SceneRenderer::Frame {
    Viewport view;
    float textScale = 1;
    std::unordered_map<const Graphic*, const Selectable*> tints;
    const GameObject* selected = nullptr;
    std::optional<SDL_Rect> clip;
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!TTF_WasInit() && TTF_Init() != 0) logError(std::string("SDL_ttf cannot start: ") + TTF_GetError());
}

SceneRenderer::~SceneRenderer() {
    for (auto& [k, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : sprites_)
        if (t) SDL_DestroyTexture(t);
}

// ---------------------------------------------------------------- textures

SDL_Texture* SceneRenderer::spriteTexture(const std::string& file) {
    if (auto it = sprites_.find(file); it != sprites_.end()) return it->second;
    SDL_Texture* t = IMG_LoadTexture(renderer_, file.c_str());
    if (!t) logWarning("Cannot load the image " + file + ": " + IMG_GetError());
    else SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    sprites_[file] = t;
    return t;
}

const SceneRenderer::TextTexture* SceneRenderer::textTexture(const std::string& text, int pixelSize, bool bold,
                                                             int wrapWidth, char hAlign) {
    if (text.empty() || pixelSize < 1) return nullptr;
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) + hAlign;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTexture entry;
        if (TTF_Font* font = fonts_.get(pixelSize, bold)) {
            if (SDL_Surface* s = renderLines(font, text, wrapWidth, hAlign)) {
                entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
                entry.w = s->w;
                entry.h = s->h;
                SDL_FreeSurface(s);
                if (entry.texture) {
                    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
                }
                ++textBuilds_;
            }
        }
        it = texts_.emplace(std::move(key), entry).first;
    }
    it->second.lastUsed = drawCount_;
    return it->second.texture ? &it->second : nullptr;
}

int SceneRenderer::advanceOf(TTF_Font* font, char32_t cp) {
    auto& widths = advances_[font];
    if (auto it = widths.find(cp); it != widths.end()) return it->second;
    int w = 0;
    if (TTF_SizeUTF8(font, utf8Of(cp).c_str(), &w, nullptr) != 0) w = 0;
    widths.emplace(cp, w);
    return w;
}

SDL_Surface* SceneRenderer::renderLines(TTF_Font* font, const std::string& text, int wrapWidth, char hAlign) {
    std::vector<std::string> lines =
        breakLines(text, wrapWidth, [&](char32_t cp) { return advanceOf(font, cp); });
    if (lines.empty()) return nullptr;
    std::vector<SDL_Surface*> parts;
    parts.reserve(lines.size());
    int width = 0;
    for (const std::string& line : lines) {
        SDL_Surface* part = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!line.empty() && !part) logWarning(std::string("Cannot draw a line of text: ") + TTF_GetError());
        if (part) width = std::max(width, part->w);
        parts.push_back(part);
    }
    const int skip = std::max(1, TTF_FontLineSkip(font));
    const int height = skip * int(lines.size() - 1) + std::max(1, TTF_FontHeight(font));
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

void SceneRenderer::sweepTextCache() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (drawCount_ - it->second.lastUsed > kTextKeepDraws) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- primitives

namespace {

struct Placement {
    const GameObject* object;  // null: reference coordinates directly
    const Viewport* view;
    Vec2 toPixels(Vec2 local) const { return view->toPixels(object ? object->localToWorld(local) : local); }
    // Unrotated with positive scale: drawn with plain copies, which filter best.
    bool axisAligned() const {
        if (!object) return true;
        Vec3 s = object->lossyScale();
        float r = normalizedDegrees(object->rotation());
        return s.x > 0 && s.y > 0 && (r < 0.01f || r > 359.99f);
    }
};

SDL_Vertex vertex(Vec2 px, SDL_Color c, float u = 0, float v = 0) {
    SDL_Vertex out;
    out.position = {px.x, px.y};
    out.color = c;
    out.tex_coord = {u, v};
    return out;
}

// A rectangle of local space (y up) with an optional texture part, tinted by colour.
void drawQuad(SDL_Renderer* r, SDL_Texture* tex, const Placement& at, Rect local, UV uv, Color color) {
    if (local.w <= 0 || local.h <= 0 || color.a <= 0) return;
    SDL_Color c = toSdl(color);
    if (at.axisAligned()) {
        Vec2 a = at.toPixels({local.x, local.y + local.h}), b = at.toPixels({local.x + local.w, local.y});
        SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
        if (!tex) {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(r, &dst);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        SDL_Rect src{int(std::lround(uv.u0 * tw)), int(std::lround(uv.v0 * th)),
                     std::max(1, int(std::lround((uv.u1 - uv.u0) * tw))), std::max(1, int(std::lround((uv.v1 - uv.v0) * th)))};
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(r, tex, &src, &dst);
        return;
    }
    Vec2 p[4] = {at.toPixels({local.x, local.y}), at.toPixels({local.x + local.w, local.y}),
                 at.toPixels({local.x + local.w, local.y + local.h}), at.toPixels({local.x, local.y + local.h})};
    SDL_Vertex v[4] = {vertex(p[0], c, uv.u0, uv.v1), vertex(p[1], c, uv.u1, uv.v1), vertex(p[2], c, uv.u1, uv.v0),
                       vertex(p[3], c, uv.u0, uv.v0)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(r, tex, v, 4, idx, 6);
}

// A convex outline of local points drawn as a fan from `centre`; UVs follow the rectangle.
void drawFan(SDL_Renderer* r, SDL_Texture* tex, const Placement& at, Rect local, Vec2 centre,
             const std::vector<Vec2>& rim, bool closed, Color color) {
    if (rim.size() < 2 || color.a <= 0) return;
    SDL_Color c = toSdl(color);
    auto uvOf = [&](Vec2 q) {
        return std::pair{local.w > 0 ? (q.x - local.x) / local.w : 0.0f, local.h > 0 ? 1 - (q.y - local.y) / local.h : 0.0f};
    };
    std::vector<SDL_Vertex> verts;
    verts.reserve(rim.size() + 1);
    auto [cu, cv] = uvOf(centre);
    verts.push_back(vertex(at.toPixels(centre), c, cu, cv));
    for (Vec2 q : rim) {
        auto [u, v] = uvOf(q);
        verts.push_back(vertex(at.toPixels(q), c, u, v));
    }
    std::vector<int> idx;
    int n = int(rim.size());
    for (int i = 0; i + 1 < n; ++i) idx.insert(idx.end(), {0, i + 1, i + 2});
    if (closed) idx.insert(idx.end(), {0, n, 1});
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(r, tex, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
}

// The point where a ray from the rectangle's centre at `degrees` (0 = right, counter-clockwise)
// leaves the rectangle.
Vec2 rimPoint(Rect rc, float degrees) {
    float a = degrees * kPi / 180;
    float dx = std::cos(a), dy = std::sin(a);
    float hw = rc.w / 2, hh = rc.h / 2;
    float t = 1e30f;
    if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
    return {rc.x + hw + dx * t, rc.y + hh + dy * t};
}

// The outline of a radial fill: from the origin side, sweeping clockwise or not, `amount` of a turn.
std::vector<Vec2> radialRim(Rect rc, float amount, int origin, bool clockwise) {
    static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kStart[std::clamp(origin, 0, 3)];
    float sweep = 360 * clamp01(amount);
    float dir = clockwise ? -1.0f : 1.0f;
    std::vector<float> steps;
    for (float s = 0; s < sweep; s += 6) steps.push_back(s);
    steps.push_back(sweep);
    // The corners must be on the outline exactly, or the fill would cut them.
    float cornerAngles[4] = {std::atan2(rc.h, rc.w) * 180 / kPi, 180 - std::atan2(rc.h, rc.w) * 180 / kPi,
                             180 + std::atan2(rc.h, rc.w) * 180 / kPi, 360 - std::atan2(rc.h, rc.w) * 180 / kPi};
    for (float ca : cornerAngles) {
        float s = normalizedDegrees((ca - start) * dir);
        if (s < sweep) steps.push_back(s);
    }
    std::sort(steps.begin(), steps.end());
    std::vector<Vec2> rim;
    for (float s : steps) rim.push_back(rimPoint(rc, start + dir * s));
    return rim;
}

std::vector<Vec2> roundedRim(Rect rc, float radius) {
    radius = std::min({radius, rc.w / 2, rc.h / 2});
    std::vector<Vec2> rim;
    const int seg = 8;
    const Vec2 centres[4] = {{rc.x + rc.w - radius, rc.y + radius},
                             {rc.x + rc.w - radius, rc.y + rc.h - radius},
                             {rc.x + radius, rc.y + rc.h - radius},
                             {rc.x + radius, rc.y + radius}};
    const float startDeg[4] = {-90, 0, 90, 180};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= seg; ++i) {
            float a = (startDeg[k] + 90.0f * i / seg) * kPi / 180;
            rim.push_back({centres[k].x + std::cos(a) * radius, centres[k].y + std::sin(a) * radius});
        }
    return rim;
}

SDL_Rect pixelRect(const Viewport& v, Rect world) {
    Vec2 a = v.toPixels({world.x, world.y + world.h}), b = v.toPixels({world.x + world.w, world.y});
    int x0 = int(std::floor(a.x)), y0 = int(std::floor(a.y));
    return {x0, y0, int(std::ceil(b.x)) - x0, int(std::ceil(b.y)) - y0};
}

}  // namespace

// ---------------------------------------------------------------- the tree

void SceneRenderer::draw(Engine& engine, const Viewport& view) {
    ++drawCount_;
    layoutScene(engine);
    Frame f;
    f.view = view;
    f.textScale = engine.textScale();
    for (auto* s : engine.findComponents<Selectable>(false))
        if (s->targetGraphic) f.tints[s->targetGraphic] = s;
    if (auto* es = EventSystem::current()) f.selected = es->currentSelectedGameObject();

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 26, 26, 30, 255);
    SDL_FRect screen{view.offsetX, view.offsetY, kReferenceWidth * view.scale, kReferenceHeight * view.scale};
    SDL_RenderFillRectF(renderer_, &screen);
    // The letterbox bars stay black: nothing is drawn outside the reference screen.
    SDL_Rect screenClip = pixelRect(view, {0, 0, float(kReferenceWidth), float(kReferenceHeight)});
    f.clip = screenClip;
    SDL_RenderSetClipRect(renderer_, &screenClip);

    for (GameObject* root : engine.roots()) drawObject(*root, f);

    drawAds(f);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (drawCount_ % 120 == 0) sweepTextCache();
}

void SceneRenderer::drawObject(GameObject& o, Frame& f) {
    if (!o.activeSelf() || o.destroyed()) return;
    bool clips = false;
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        Component* comp = c.get();
        if (auto* img = dynamic_cast<const Image*>(comp)) drawImage(*img, f);
        else if (auto* txt = dynamic_cast<const Text*>(comp)) drawText(*txt, f);
        else if (auto* sr = dynamic_cast<const SpriteRenderer*>(comp)) drawSpriteRenderer(*sr, f);
        else if (auto* tm = dynamic_cast<const TextMesh*>(comp)) drawTextMesh(*tm, f);
        else if (dynamic_cast<const ScrollRect*>(comp)) clips = o.hasRect();
    }
    if (&o == f.selected) drawFocusRing(o, f);
    std::optional<SDL_Rect> saved = f.clip;
    if (clips) {
        SDL_Rect mine = pixelRect(f.view, o.worldRect());
        SDL_Rect both = mine;
        if (f.clip && !SDL_IntersectRect(&mine, &*f.clip, &both)) both = {0, 0, 0, 0};
        f.clip = both;
        // An empty clip rectangle means "no clipping" to SDL; a 1-pixel rectangle off screen hides all.
        SDL_Rect use = both.w > 0 && both.h > 0 ? both : SDL_Rect{-10, -10, 1, 1};
        SDL_RenderSetClipRect(renderer_, &use);
    }
    // Drawing never changes the tree, so the child list can be walked as it is.
    for (GameObject* ch : o.children()) drawObject(*ch, f);
    if (clips) {
        f.clip = saved;
        SDL_RenderSetClipRect(renderer_, saved ? &*saved : nullptr);
    }
}

void SceneRenderer::drawImage(const Image& img, Frame& f) {
    const GameObject& o = *img.gameObject();
    if (!o.hasRect()) return;
    Color color = img.color * img.materialColor;
    if (auto it = f.tints.find(&img); it != f.tints.end()) color = color * it->second->stateColor();
    if (color.a <= 0) return;
    Rect lr = o.localRect();
    SDL_Texture* tex = img.sprite ? spriteTexture(img.sprite->file) : nullptr;
    if (tex && img.preserveAspect) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        if (tw > 0 && th > 0 && lr.w > 0 && lr.h > 0) {
            float k = std::min(lr.w / tw, lr.h / th);
            float w = tw * k, h = th * k;
            lr = {lr.x + (lr.w - w) / 2, lr.y + (lr.h - h) / 2, w, h};
        }
    }
    Placement at{&o, &f.view};
    float amount = clamp01(img.fillAmount);
    auto method = FillMethod(img.fillMethod);
    if (method != FillMethod::None && amount <= 0) return;
    if (method == FillMethod::Horizontal && amount < 1) {
        UV uv;
        if (img.fillOrigin == 1) {
            lr.x += lr.w * (1 - amount);
            uv.u0 = 1 - amount;
        } else {
            uv.u1 = amount;
        }
        lr.w *= amount;
        drawQuad(renderer_, tex, at, lr, uv, color);
    } else if (method == FillMethod::Vertical && amount < 1) {
        UV uv;
        if (img.fillOrigin == 1) {  // from the top
            lr.y += lr.h * (1 - amount);
            uv.v1 = amount;
        } else {
            uv.v0 = 1 - amount;
        }
        lr.h *= amount;
        drawQuad(renderer_, tex, at, lr, uv, color);
    } else if (method == FillMethod::Radial360 && amount < 1) {
        drawFan(renderer_, tex, at, lr, lr.center(), radialRim(lr, amount, img.fillOrigin, img.fillClockwise), false, color);
    } else if (!tex && img.cornerRadius > 0) {
        drawFan(renderer_, nullptr, at, lr, lr.center(), roundedRim(lr, img.cornerRadius), true, color);
    } else {
        drawQuad(renderer_, tex, at, lr, {}, color);
    }
}

void SceneRenderer::drawText(const Text& t, Frame& f) {
    const GameObject& o = *t.gameObject();
    if (!o.hasRect() || t.text.empty()) return;
    Color color = t.color;
    if (auto it = f.tints.find(&t); it != f.tints.end()) color = color * it->second->stateColor();
    if (color.a <= 0) return;
    Rect lr = o.localRect();
    char h = horizontalOf(t.alignment), v = verticalOf(t.alignment);
    int px = labelPixelSize(t, f.view.scale, f.textScale);
    int wrap = t.wrap ? std::max(1, int(std::lround(lr.w * f.view.scale))) : 0;
    const TextTexture* tt = textTexture(t.text, px, t.bold, wrap, h);
    if (!tt) return;
    float w = tt->w / f.view.scale, hgt = tt->h / f.view.scale;
    float x = h == 'L' ? lr.x : h == 'R' ? lr.x + lr.w - w : lr.x + (lr.w - w) / 2;
    float y = v == 'U' ? lr.y + lr.h - hgt : v == 'D' ? lr.y : lr.y + (lr.h - hgt) / 2;
    drawQuad(renderer_, tt->texture, Placement{&o, &f.view}, {x, y, w, hgt}, {}, color);
}

void SceneRenderer::drawSpriteRenderer(const SpriteRenderer& s, Frame& f) {
    if (!s.sprite) return;
    SDL_Texture* tex = spriteTexture(s.sprite->file);
    if (!tex) return;
    drawQuad(renderer_, tex, Placement{s.gameObject(), &f.view}, {-s.size.x / 2, -s.size.y / 2, s.size.x, s.size.y}, {},
             s.color);
}

void SceneRenderer::drawTextMesh(const TextMesh& t, Frame& f) {
    int px = int(std::lround(t.fontSize * f.view.scale));
    char h = horizontalOf(t.alignment), v = verticalOf(t.alignment);
    const TextTexture* tt = textTexture(t.text, px, false, 0, h);
    if (!tt) return;
    float w = tt->w / f.view.scale, hgt = tt->h / f.view.scale;
    float x = h == 'L' ? 0 : h == 'R' ? -w : -w / 2;
    float y = v == 'U' ? -hgt : v == 'D' ? 0 : -hgt / 2;
    drawQuad(renderer_, tt->texture, Placement{t.gameObject(), &f.view}, {x, y, w, hgt}, {}, t.color);
}

void SceneRenderer::drawFocusRing(const GameObject& o, Frame& f) {
    if (!o.hasRect()) return;
    Rect r = o.worldRect();
    float k = 5;  // ring width in reference pixels
    Placement at{nullptr, &f.view};
    Color ring{1.0f, 0.78f, 0.15f, 1};
    drawQuad(renderer_, nullptr, at, {r.x - k, r.y - k, r.w + 2 * k, k}, {}, ring);
    drawQuad(renderer_, nullptr, at, {r.x - k, r.y + r.h, r.w + 2 * k, k}, {}, ring);
    drawQuad(renderer_, nullptr, at, {r.x - k, r.y, k, r.h}, {}, ring);
    drawQuad(renderer_, nullptr, at, {r.x + r.w, r.y, k, r.h}, {}, ring);
}

// ---------------------------------------------------------------- ads

void SceneRenderer::drawAds(Frame& f) {
    Ads& layer = ads();
    auto banners = layer.visibleBanners();
    bool interstitial = layer.isInterstitialShowing();
    if (banners.empty() && !interstitial) return;
    Placement at{nullptr, &f.view};
    auto label = [&](const std::string& text, int size, bool bold, Color c, Rect box, char h) {
        const TextTexture* tt = textTexture(text, int(std::lround(size * f.view.scale)), bold, 0, h);
        if (!tt) return;
        float w = tt->w / f.view.scale, hh = tt->h / f.view.scale;
        float x = h == 'L' ? box.x : box.x + (box.w - w) / 2;
        drawQuad(renderer_, tt->texture, at, {x, box.y + (box.h - hh) / 2, w, hh}, {}, c);
    };
    for (const BannerView& b : banners) {
        // Banner views count y down from the top of the reference screen.
        Rect box{float(b.x), float(kReferenceHeight - b.y - b.height), float(b.width), float(b.height)};
        drawQuad(renderer_, nullptr, at, box, {}, {0.98f, 0.93f, 0.55f, 1});
        drawQuad(renderer_, nullptr, at, {box.x, box.y + box.h - 2, box.w, 2}, {}, {0.4f, 0.35f, 0.1f, 1});
        label("TEST AD", 24, true, {0.25f, 0.2f, 0.05f, 1}, {box.x + 16, box.y, 140, box.h}, 'L');
        label(b.adUnitId, 16, false, {0.35f, 0.3f, 0.1f, 1}, {box.x + 150, box.y, box.w - 166, box.h}, 'L');
    }
    if (interstitial) {
        Rect all{0, 0, float(kReferenceWidth), float(kReferenceHeight)};
        drawQuad(renderer_, nullptr, at, all, {}, {0.08f, 0.1f, 0.16f, 0.97f});
        drawFan(renderer_, nullptr, at, {110, 430, 500, 420}, {360, 640}, roundedRim({110, 430, 500, 420}, 30), true,
                {0.98f, 0.93f, 0.55f, 1});
        label("TEST AD", 110, true, {0.2f, 0.15f, 0.05f, 1}, {110, 640, 500, 160}, 'C');
        label("Interstitial", 40, false, {0.25f, 0.2f, 0.05f, 1}, {110, 540, 500, 80}, 'C');
        label("Close with X or the back key", 28, false, {0.85f, 0.85f, 0.9f, 1}, {0, 330, 720, 60}, 'C');
        Rect close = AdOverlay::closeButton();
        drawFan(renderer_, nullptr, at, close, close.center(), roundedRim(close, 45), true, {0.95f, 0.95f, 0.97f, 1});
        label("X", 56, true, {0.1f, 0.1f, 0.15f, 1}, close, 'C');
    }
}

}  // namespace zw
