#pragma once
// The drawing primitives of the scene renderer: rectangles and convex fans in an object's local
// space (y up), placed through its world transform and the viewport, with or without a texture,
// tinted; the outlines of radial fills and rounded panels.
#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <vector>

#include "platform/core/object.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/viewport.h"

namespace zw {

struct UV {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v0 is the top of the texture
};

SDL_Color toSdl(Color c);
float normalizedDegrees(float d);

// Where local points land: through the object's world transform (null: reference coordinates
// directly), then the viewport.
struct Placement {
    const GameObject* object;
    const Viewport* view;
    // Turned half a turn about this local point first (a label kept upright).
    bool turned = false;
    Vec2 turnCentre{};
    Vec2 toPixels(Vec2 local) const;
    // Unrotated with positive scale: drawn with plain copies, which filter best.
    bool axisAligned() const;

    // The object's local-to-world map, worked out at the first point placed: the walk up the
    // tree, with a rotation at every level, would otherwise be made again for every point of
    // every outline.
    mutable bool mapped = false;
    mutable Vec2 origin{}, xAxis{}, yAxis{};
};

// A rectangle of local space (y up) with an optional texture part, tinted by colour.
void drawQuad(DrawList& out, DrawList::Texture tex, const Placement& at, Rect local, UV uv, Color color);
// A convex outline of local points drawn as a fan from `centre`; UVs follow the rectangle.
void drawFan(DrawList& out, DrawList::Texture tex, const Placement& at, Rect local, Vec2 centre,
             const std::vector<Vec2>& rim, bool closed, Color color);
// The outline of a radial fill: from the origin side (0 bottom, 1 right, 2 top, 3 left),
// sweeping clockwise or not, `amount` of a turn.
std::vector<Vec2> radialRim(Rect rc, float amount, int origin, bool clockwise);
std::vector<Vec2> roundedRim(Rect rc, float radius);
// The output pixels that a reference-space rectangle covers.
SDL_Rect pixelRect(const Viewport& v, Rect world);

}  // namespace zw
