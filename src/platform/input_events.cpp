/*
 * Hands each reported event to the matching setter of the current context's input device, letting
 * the ads layer take keys and primary presses first, and builds the two event lists that make up a
 * tap.
 */
#include "platform/input_events.h"

#include "platform/ads/ad_overlay.h"
#include "platform/core/engine.h"

namespace zw {

void applyInputEvent(const InputEvent& e) {
    Engine::current().noteActivity();  // whatever reacts to input gets its frame
    switch (e.kind) {
        case InputEvent::Kind::PointerMove: InputDevice::setMousePosition(e.point); break;
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerUp: {
            bool down = e.kind == InputEvent::Kind::PointerDown;
            // The position is written before the ads layer is asked, so even a press it takes
            // moves the pointer, and a press that passes is already at its own point.
            InputDevice::setMousePosition(e.point);
            if (!AdOverlay::takePointer(e.point, down)) InputDevice::setMouseButton(0, down);
            break;
        }
        case InputEvent::Kind::SecondaryButton: InputDevice::setMouseButton(1, e.down); break;
        case InputEvent::Kind::Wheel: InputDevice::addWheel(e.amount); break;
        case InputEvent::Kind::KeyChange:
            if (!AdOverlay::takeKey(e.key, e.down)) InputDevice::setKey(e.key, e.down);
            break;
        case InputEvent::Kind::Touches: InputDevice::setTouchCount(e.count); break;
        case InputEvent::Kind::PadAxis: InputDevice::setGamepadAxis(e.axis, e.amount); break;
        case InputEvent::Kind::Hidden: InputDevice::setHidden(e.down); break;
        case InputEvent::Kind::FileOpened: InputDevice::openFile({e.file, e.contents}); break;
    }
}

std::array<std::vector<InputEvent>, 2> tapFrames(Vec2 p, bool finger) {
    if (!finger) return {{{InputEvent::press(p)}, {InputEvent::release(p)}}};
    // The release needs a frame of its own: with both in one frame the button would no longer read
    // as held when the game looks.
    return {{{InputEvent::touches(1), InputEvent::press(p)}, {InputEvent::touches(0), InputEvent::release(p)}}};
}

}  // namespace zw
