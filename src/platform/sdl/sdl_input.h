#pragma once
// SDL events into the engine's input events (input_events.h): mouse and touch in reference
// coordinates (the letterbox undone), the wheel, arrow keys and WASD, Enter/Space, Escape and
// the Android back key, and game controllers (d-pad and left stick as axes, A and B buttons).
#include <SDL_touch.h>

#include <optional>
#include <set>

#include "platform/sdl/viewport.h"

union SDL_Event;

namespace zw {

struct PointerMapping {
    Viewport view;              // in output pixels
    float pixelsPerPointX = 1;  // output pixels per window coordinate (high-DPI displays)
    float pixelsPerPointY = 1;
};

class SdlInput {
public:
    // Feeds one event to the current context's input through applyInputEvent (the ads layer
    // sees keys and presses first). Returns true when the event was an input event.
    bool feed(const SDL_Event& e, const PointerMapping& map);
    // Forgets the fingers that are down (when the window loses them).
    void resetTouches();

private:
    std::set<SDL_FingerID> fingers_;
};

// Whether a window or app event takes the game out of the player's sight (true: the window is
// hidden, minimised or loses focus, a phone app goes to the background), brings it back (false),
// or neither (nothing).
std::optional<bool> hiddenBy(const SDL_Event& e);

}  // namespace zw
