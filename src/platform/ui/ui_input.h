#pragma once
// Pointer input for the UI, the main loop's pointer phase: the pointer's press, drag, release
// and wheel are hit-tested against the laid-out rectangles, topmost first. The pointer's state
// (what is pressed or dragged) is context state, held by checked handles; a press made before a
// scene load is let go, as the load took what it pressed.
#include <optional>
#include <string_view>

#include "platform/core/engine.h"

namespace zw {

class Selectable;

// The topmost shown graphic that takes pointer hits at a reference-screen point (y up), or null.
// A control (the graphic of a selectable that can be pressed) drawn smaller than the screen's
// least touch size (screen.h, 48 CSS pixels) takes hits in a touch area grown to that size around
// it, where no other control's own rectangle and nothing drawn over it lies.
GameObject* hitTest(Engine& e, Vec2 point);
// The widget that a press at that point presses (or would, were it interactable), or null.
Selectable* selectableAt(Engine& e, Vec2 point);
// A rectangle grown about its centre to at least `least` in each direction.
Rect touchArea(const Rect& rect, float least);
// Whether a graphic that takes pointer hits, drawn after `o` and not part of it, lies over the
// point: a pointer could not reach `o` there (a menu or end screen covers it).
bool coveredAt(Engine& e, const GameObject& o, Vec2 point);
// The point a tap on `o` uses: the centre of its drawn rectangle.
Vec2 tapPoint(const GameObject& o);
// The tap point of the shown object at that path, laid out as it is drawn; none without one.
std::optional<Vec2> tapPointOf(Engine& e, std::string_view path);
// The pointer phase: lays the scene out, then hovers, presses, drags, releases and clicks.
void processPointer(Engine& e);
// Lets go of whatever the pointer holds, without a click (the UI gets no pointer input now).
void releasePointer(Engine& e);

}  // namespace zw
