/*
 * Turns SDL events into engine input events and hands them on at once through applyInputEvent.
 * SdlInput::feed picks the case by event type, and positions pass through the caller's
 * PointerMapping into reference coordinates. The one state kept between events is the set of
 * fingers that are down. hiddenBy stands apart: it only judges an event and changes nothing.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <cmath>
#include <optional>

#include "platform/input_events.h"

namespace zw {
namespace {

constexpr float kStickDeadZone = 0.2f;

// Goes by scancode, the key's place on the keyboard, so W, A, S and D keep their shape on other
// layouts.
std::optional<Key> keyFor(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Escape;
        default: return std::nullopt;
    }
}

std::optional<Key> padKeyFor(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_BACK: return Key::Escape;
        default: return std::nullopt;
    }
}

void setKey(Key k, bool down) { applyInputEvent(InputEvent::keyChange(k, down)); }

void pointerButton(Vec2 ref, bool down) { applyInputEvent(down ? InputEvent::press(ref) : InputEvent::release(ref)); }

// Mouse positions come in window coordinates: at 2 pixels per point, x = 100 is output pixel 200.
Vec2 fromWindow(const PointerMapping& m, float x, float y) {
    return m.view.toReference({x * m.pixelsPerPointX, y * m.pixelsPerPointY});
}

Vec2 fromFinger(const PointerMapping& m, float nx, float ny) {
    return m.view.toReference({nx * m.view.outputWidth, ny * m.view.outputHeight});
}

// The clamp is for -32768, which would come out just below -1. Values past the dead zone are not
// rescaled: 6553 gives 0, 6554 gives about 0.2.
float stick(Sint16 v) {
    float f = std::clamp(v / 32767.0f, -1.0f, 1.0f);
    return std::fabs(f) < kStickDeadZone ? 0.0f : f;
}

}  // namespace

// Losing focus counts as hidden even if the window can still be seen. One change may bring several
// such events, so the same answer can come twice in a row.
std::optional<bool> hiddenBy(const SDL_Event& e) {
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND: return true;
        case SDL_APP_DIDENTERFOREGROUND: return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST: return true;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED: return false;
                default: return std::nullopt;
            }
        default: return std::nullopt;
    }
}

void SdlInput::resetTouches() {
    fingers_.clear();
    applyInputEvent(InputEvent::touches(0));
}

bool SdlInput::feed(const SDL_Event& e, const PointerMapping& m) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key repeats its key-down; the repeats are swallowed but still reported as
            // input.
            if (e.key.repeat) return true;
            if (auto k = keyFor(e.key.keysym.scancode)) setKey(*k, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // fingers come as finger events
            applyInputEvent(InputEvent::move(fromWindow(m, float(e.motion.x), float(e.motion.y))));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            Vec2 p = fromWindow(m, float(e.button.x), float(e.button.y));
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) pointerButton(p, down);
            else if (e.button.button == SDL_BUTTON_RIGHT) applyInputEvent(InputEvent::secondary(down));
            return true;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // SDL flags a reversed wheel as flipped; negating it gives one sign for one physical
            // direction.
            applyInputEvent(InputEvent::wheel(float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            Vec2 p = fromFinger(m, e.tfinger.x, e.tfinger.y);
            // Taken before the set changes, so that only a finger landing on an empty set presses.
            // The release waits for the set to empty: with two fingers down, lifting one sends a
            // count of 1 and no release.
            bool wasEmpty = fingers_.empty();
            if (e.type == SDL_FINGERDOWN) fingers_.insert(e.tfinger.fingerId);
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            applyInputEvent(InputEvent::touches(int(fingers_.size())));
            // The first finger drives the UI pointer, as a mouse would.
            if (e.type == SDL_FINGERMOTION) applyInputEvent(InputEvent::move(p));
            else if (e.type == SDL_FINGERDOWN && wasEmpty) pointerButton(p, true);
            else if (e.type == SDL_FINGERUP && fingers_.empty()) pointerButton(p, false);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto k = padKeyFor(e.cbutton.button)) setKey(*k, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's vertical axis grows downwards, so Y is negated below: a stick fully up,
            // -32768, is sent as 1.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) applyInputEvent(InputEvent::padAxis(0, stick(e.caxis.value)));
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                applyInputEvent(InputEvent::padAxis(1, -stick(e.caxis.value)));
            return true;
        default: return false;
    }
}

}  // namespace zw
