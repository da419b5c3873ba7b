#pragma once
// SDL events into the engine's input device: mouse and touch in reference coordinates (the
// letterbox undone), the wheel, arrow keys and WASD, Enter/Space, Escape and the Android back
// key, and game controllers (d-pad and left stick as axes, A and B buttons).
#include "platform/sdl/viewport.h"

union SDL_Event;

namespace zw {

struct PointerMapping {
    Viewport view;             // in output pixels
    float pixelsPerPointX = 1;  // output pixels per window coordinate (high-DPI displays)
    float pixelsPerPointY = 1;
};

// Feeds one event to zw::InputDevice (the ads layer sees keys and presses first). Returns
// true when the event was an input event.
bool feedInputEvent(const SDL_Event& e, const PointerMapping& map);

// Forgets the fingers that are down (when the window loses them).
void resetTouches();

}  // namespace zw
