/*
 * Turns shapes in an object's local space into commands of a DrawList. Each point goes through
 * Placement: an optional half turn, the object's world map, then the viewport. An upright quad
 * becomes a plain fill or copy, while a rotated or mirrored one, like every fan, becomes
 * triangles. radialRim and roundedRim make outlines in local coordinates for a fan to fill. Local
 * y goes up while pixel and texture y go down, hence the swapped tops and bottoms throughout.
 */
#include "platform/sdl/geometry.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace zw {

namespace {
constexpr float kPi = 3.14159265358979f;

// Clamped before scaling, because a value above 1 would wrap around in 8 bits. 0.5 gives 127.5,
// which rounds to 128.
Uint8 to8(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_Vertex vertex(Vec2 px, SDL_Color c, float u = 0, float v = 0) {
    SDL_Vertex out;
    out.position = {px.x, px.y};
    out.color = c;
    out.tex_coord = {u, v};
    return out;
}

// The point where a ray from the rectangle's centre at `degrees` (0 = right, counter-clockwise)
// leaves the rectangle.
Vec2 rimPoint(Rect rc, float degrees) {
    float a = degrees * kPi / 180;
    float dx = std::cos(a), dy = std::sin(a);
    float hw = rc.w / 2, hh = rc.h / 2;
    // t is the distance along the ray to the nearer pair of sides. In a 4 by 2 rectangle at 45
    // degrees the vertical sides are 2.83 away and the horizontal ones 1.41, so the ray leaves
    // through the top, 1 right and 1 up from the centre. The thresholds avoid dividing by almost
    // nothing when the ray runs parallel to a side.
    float t = 1e30f;
    if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
    return {rc.x + hw + dx * t, rc.y + hh + dy * t};
}
}  // namespace

SDL_Color toSdl(Color c) { return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)}; }

// fmod keeps the sign, so -90 stays -90 and then becomes 270. A tiny negative angle can round to
// exactly 360, which is why axisAligned also accepts values just below a full turn and above.
float normalizedDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360;
    return d;
}

Vec2 Placement::toPixels(Vec2 local) const {
    // A half turn about c takes p to 2c - p: about (5, 5), the point (7, 6) lands on (3, 4).
    if (turned) local = turnCentre * 2 - local;
    if (!object) return view->toPixels(local);
    if (!mapped) {
        // Three samples are enough because the map is affine: the origin and one unit step along
        // each axis. They are not taken again if the object moves, so a Placement must not be kept
        // across a change of its transform.
        origin = object->localToWorld({0, 0});
        xAxis = object->localToWorld({1, 0}) - origin;
        yAxis = object->localToWorld({0, 1}) - origin;
        mapped = true;
    }
    return view->toPixels(origin + xAxis * local.x + yAxis * local.y);
}

bool Placement::axisAligned() const {
    if (!object) return !turned;
    Vec3 s = object->lossyScale();
    // The two turns add up: an object rotated by 180 with a turned label comes to 360, which
    // normalizes to 0 and counts as upright. A negative scale would give a rectangle of negative
    // size, so it takes the triangle path.
    float r = normalizedDegrees(object->rotation() + (turned ? 180 : 0));
    return s.x > 0 && s.y > 0 && (r < 0.01f || r > 359.99f);
}

// A rectangle of local space (y up) with an optional texture part, tinted by colour.
void drawQuad(DrawList& out, DrawList::Texture tex, const Placement& at, Rect local, UV uv, Color color) {
    if (local.w <= 0 || local.h <= 0 || color.a <= 0) return;
    SDL_Color c = toSdl(color);
    if (at.axisAligned()) {
        // a is the top left corner on screen and b the bottom right, which makes the width and
        // height positive.
        Vec2 a = at.toPixels({local.x, local.y + local.h}), b = at.toPixels({local.x + local.w, local.y});
        SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
        if (!tex.texture) {
            // Opaque colour needs no blending, which costs a software renderer a pass of reads.
            out.fill(dst, c, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex.texture, nullptr, nullptr, &tw, &th);
        // UVs become whole texels: 0.25 to 0.5 of a 128 wide texture is x 32, width 32. A slice
        // that rounds to nothing still takes one texel.
        SDL_Rect src{int(std::lround(uv.u0 * tw)), int(std::lround(uv.v0 * th)),
                     std::max(1, int(std::lround((uv.u1 - uv.u0) * tw))),
                     std::max(1, int(std::lround((uv.v1 - uv.v0) * th)))};
        out.copy(tex, src, dst, c);
        return;
    }
    // Corners run counter-clockwise from the bottom left. The bottom ones take v1, as v0 is the
    // top of the texture; the two triangles share the diagonal from corner 0 to corner 2.
    Vec2 p[4] = {at.toPixels({local.x, local.y}), at.toPixels({local.x + local.w, local.y}),
                 at.toPixels({local.x + local.w, local.y + local.h}), at.toPixels({local.x, local.y + local.h})};
    SDL_Vertex v[4] = {vertex(p[0], c, uv.u0, uv.v1), vertex(p[1], c, uv.u1, uv.v1), vertex(p[2], c, uv.u1, uv.v0),
                       vertex(p[3], c, uv.u0, uv.v0)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    out.geometry(tex, v, 4, idx, 6);
}

// A convex outline of local points drawn as a fan from `centre`; UVs follow the rectangle.
void drawFan(DrawList& out, DrawList::Texture tex, const Placement& at, Rect local, Vec2 centre,
             const std::vector<Vec2>& rim, bool closed, Color color) {
    if (rim.size() < 2 || color.a <= 0) return;
    SDL_Color c = toSdl(color);
    // The top edge gets v 0 and the bottom edge v 1. A side without length gives 0 instead of a
    // division by zero.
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
    // Vertex 0 is the centre and rim point i is vertex i + 1. Three rim points give (0,1,2) and
    // (0,2,3); closing adds (0,3,1).
    for (int i = 0; i + 1 < n; ++i) idx.insert(idx.end(), {0, i + 1, i + 2});
    if (closed) idx.insert(idx.end(), {0, n, 1});
    out.geometry(tex, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
}

// The outline of a radial fill: from the origin side, sweeping clockwise or not, `amount` of a turn.
std::vector<Vec2> radialRim(Rect rc, float amount, int origin, bool clockwise) {
    static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kStart[std::clamp(origin, 0, 3)];
    float sweep = 360 * clamp01(amount);
    float dir = clockwise ? -1.0f : 1.0f;
    std::vector<float> steps;
    // The loop stops short of the sweep, whose exact end is added after it: a quarter turn gives
    // 0, 6, ... 84 and then 90. An amount of 0 leaves a single point, for which drawFan draws
    // nothing.
    for (float s = 0; s < sweep; s += 6) steps.push_back(s);
    steps.push_back(sweep);
    // The corners must be on the outline exactly, or the fill would cut them.
    float cornerAngles[4] = {std::atan2(rc.h, rc.w) * 180 / kPi, 180 - std::atan2(rc.h, rc.w) * 180 / kPi,
                             180 + std::atan2(rc.h, rc.w) * 180 / kPi, 360 - std::atan2(rc.h, rc.w) * 180 / kPi};
    for (float ca : cornerAngles) {
        // The corner's angle as degrees swept from the start. On a square filled clockwise from
        // the bottom, the bottom left corner at 225 gives -(225 + 90) = -315, so 45: a quarter
        // turn passes it.
        float s = normalizedDegrees((ca - start) * dir);
        if (s < sweep) steps.push_back(s);
    }
    // The fan joins neighbouring points, so the corners must take their place in sweep order.
    std::sort(steps.begin(), steps.end());
    std::vector<Vec2> rim;
    for (float s : steps) rim.push_back(rimPoint(rc, start + dir * s));
    return rim;
}

// Four arcs of nine points each, counter-clockwise from the bottom right corner. The straight
// sides appear where one arc's end joins the next one's start; the bottom side needs the fan to be
// closed. The radius is cut to half the shorter side so that arcs do not overlap.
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

// Rounds outwards so that partly covered pixels are included: edges at 10.4 and 20.2 give x 10 and
// width 11.
SDL_Rect pixelRect(const Viewport& v, Rect world) {
    Vec2 a = v.toPixels({world.x, world.y + world.h}), b = v.toPixels({world.x + world.w, world.y});
    int x0 = int(std::floor(a.x)), y0 = int(std::floor(a.y));
    return {x0, y0, int(std::ceil(b.x)) - x0, int(std::ceil(b.y)) - y0};
}

}  // namespace zw
