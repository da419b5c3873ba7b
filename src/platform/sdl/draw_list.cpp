#include "platform/sdl/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zw {

namespace {
constexpr std::uint64_t kSeed = 0x9e3779b97f4a7c15ull;
}  // namespace

// One multiply-xorshift round per word: cheap, and every bit of the input reaches the hash.
void DrawList::mix(std::uint64_t v) {
    hash_ ^= v + kSeed + (hash_ << 6) + (hash_ >> 2);
    hash_ *= 0xff51afd7ed558ccdull;
    hash_ ^= hash_ >> 33;
}
void DrawList::mixFloat(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);  // (the web build's library has no std::bit_cast)
    mix(bits);
}
void DrawList::mixColor(SDL_Color c) {
    mix(std::uint64_t(c.r) | std::uint64_t(c.g) << 8 | std::uint64_t(c.b) << 16 | std::uint64_t(c.a) << 24);
}
// A blended colour adds its channels times its alpha to the picture: the hash takes what it adds,
// to the colour level, so that a translucent colour easing in steps smaller than one level of its
// share of the picture (a glow at 14% changes the picture once in 7 steps) is not drawn again.
// The frame drawn shows the colour itself; one skipped is at most a level away from it.
void DrawList::mixBlendedColor(SDL_Color c) {
    auto share = [&](Uint8 v) { return std::uint64_t((unsigned(v) * c.a + 127) / 255); };
    mix(share(c.r) | share(c.g) << 8 | share(c.b) << 16 | std::uint64_t(c.a) << 24);
}

void DrawList::reset() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    hash_ = kSeed;
}

void DrawList::clear(SDL_Color c) {
    commands_.push_back({Kind::Clear, SDL_BLENDMODE_NONE, c});
    mix(1);
    mixColor(c);
}

void DrawList::setClip(const SDL_Rect* r) {
    Command cmd{r ? Kind::Clip : Kind::NoClip};
    mix(r ? 2 : 3);
    if (r) {
        cmd.src = *r;
        mix(std::uint64_t(std::uint32_t(r->x)) | std::uint64_t(std::uint32_t(r->y)) << 32);
        mix(std::uint64_t(std::uint32_t(r->w)) | std::uint64_t(std::uint32_t(r->h)) << 32);
    }
    commands_.push_back(cmd);
}

void DrawList::fill(const SDL_FRect& f, SDL_Color c, SDL_BlendMode mode) {
    // To whole pixels by its edges: a software renderer cuts a fraction off each end, which
    // leaves a seam between panels that meet and an undrawn last row at a screen's edge.
    const float x0 = std::round(f.x), y0 = std::round(f.y);
    if (f.w <= 0 || f.h <= 0) return;
    const SDL_FRect r{x0, y0, std::max(1.0f, std::round(f.x + f.w) - x0), std::max(1.0f, std::round(f.y + f.h) - y0)};
    Command cmd{Kind::Fill, mode, c};
    cmd.dst = r;
    commands_.push_back(cmd);
    mix(4 | std::uint64_t(mode) << 8);
    if (mode == SDL_BLENDMODE_BLEND) mixBlendedColor(c);
    else mixColor(c);
    mixFloat(r.x), mixFloat(r.y), mixFloat(r.w), mixFloat(r.h);
}

void DrawList::copy(Texture t, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint) {
    Command cmd{Kind::Copy, SDL_BLENDMODE_BLEND, tint, t.texture, src, dst};
    commands_.push_back(cmd);
    mix(5);
    mix(t.id);
    mixBlendedColor(tint);
    mix(std::uint64_t(std::uint32_t(src.x)) | std::uint64_t(std::uint32_t(src.y)) << 32);
    mix(std::uint64_t(std::uint32_t(src.w)) | std::uint64_t(std::uint32_t(src.h)) << 32);
    mixFloat(dst.x), mixFloat(dst.y), mixFloat(dst.w), mixFloat(dst.h);
}

void DrawList::geometry(Texture t, const SDL_Vertex* v, int n, const int* idx, int m) {
    Command cmd{Kind::Geometry, SDL_BLENDMODE_BLEND, {}, t.texture};
    cmd.first = int(vertices_.size());
    cmd.count = n;
    cmd.firstIndex = int(indices_.size());
    cmd.indexCount = m;
    commands_.push_back(cmd);
    vertices_.insert(vertices_.end(), v, v + n);
    indices_.insert(indices_.end(), idx, idx + m);
    mix(6);
    mix(t.id);
    for (int i = 0; i < n; ++i) {
        mixFloat(v[i].position.x), mixFloat(v[i].position.y);
        mixBlendedColor(v[i].color);
        mixFloat(v[i].tex_coord.x), mixFloat(v[i].tex_coord.y);
    }
    for (int i = 0; i < m; ++i) mix(std::uint64_t(std::uint32_t(idx[i])));
}

void DrawList::submit(SDL_Renderer* r) const {
    for (const Command& c : commands_) {
        switch (c.kind) {
            case Kind::Clear:
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderClear(r);
                break;
            case Kind::Clip: SDL_RenderSetClipRect(r, &c.src); break;
            case Kind::NoClip: SDL_RenderSetClipRect(r, nullptr); break;
            case Kind::Fill:
                SDL_SetRenderDrawBlendMode(r, c.blend);
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(r, &c.dst);
                break;
            case Kind::Copy:
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
                SDL_RenderCopyF(r, c.texture, &c.src, &c.dst);
                break;
            case Kind::Geometry:
                if (c.texture) {
                    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(c.texture, 255);
                    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
                } else {
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);  // what untextured triangles blend with
                }
                SDL_RenderGeometry(r, c.texture, vertices_.data() + c.first, c.count, indices_.data() + c.firstIndex,
                                   c.indexCount);
                break;
        }
    }
}

}  // namespace zw
