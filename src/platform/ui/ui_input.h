#pragma once
// Pointer input for the UI: each frame, before the per-frame steps, the pointer's press, drag,
// release and wheel are hit-tested against the laid-out rectangles, topmost first.
#include <functional>

#include "platform/core/engine.h"

namespace zw {

// The topmost shown graphic that takes pointer hits at a reference-screen point (y up), or null.
GameObject* hitTest(Engine& e, Vec2 point);
// Whether a graphic that takes pointer hits, drawn after `o` and not part of it, lies over the
// point: a pointer could not reach `o` there (a menu or end screen covers it).
bool coveredAt(Engine& e, const GameObject& o, Vec2 point);
// The point a tap on `o` uses: the centre of its drawn rectangle.
Vec2 tapPoint(const GameObject& o);
// While it returns true the UI takes no pointer input (a full-screen ad covers it).
void setPointerBlocker(std::function<bool()> blocked);
// Runs the UI's input step on an engine now (the frame hook does this every frame).
void processPointer(Engine& e);

}  // namespace zw
