#pragma once
// Input as a backend, a script or a test reports it, in reference-screen coordinates (y up).
// Every event reaches the context's input device through applyInputEvent(): the ads layer sees
// keys and primary presses first (ad_overlay.h), so a press on a test interstitial never
// reaches the game, whoever made it.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace zw {

struct InputEvent {
    enum class Kind {
        PointerMove,      // the primary pointer (mouse, or the first finger) moves to `point`
        PointerDown,      // ... goes down at `point`
        PointerUp,        // ... comes up at `point`
        SecondaryButton,  // the right mouse button, `down`
        Wheel,            // `amount` wheel steps, up positive
        KeyChange,        // `key` goes `down` or up
        Touches,          // `count` fingers are down
        PadAxis,          // gamepad axis `axis` (0 left x, 1 left y, up positive) is at `amount`
        Hidden,           // the game goes out of the player's sight (`down`) or comes back (input.h)
        FileOpened,       // a file dropped on the window (`file`), or picked in a file picker
                          // where the picker hands over its contents (`contents`; `file` its name)
    };
    Kind kind = Kind::PointerMove;
    Vec2 point{};
    Key key = Key::Count;
    bool down = false;
    float amount = 0;
    int axis = 0;
    int count = 0;
    std::string file;
    std::optional<std::string> contents;

    static InputEvent move(Vec2 p) { return {Kind::PointerMove, p}; }
    static InputEvent press(Vec2 p) { return {Kind::PointerDown, p}; }
    static InputEvent release(Vec2 p) { return {Kind::PointerUp, p}; }
    static InputEvent secondary(bool down) { return {Kind::SecondaryButton, {}, Key::Count, down}; }
    static InputEvent wheel(float steps) { return {Kind::Wheel, {}, Key::Count, false, steps}; }
    static InputEvent keyChange(Key k, bool down) { return {Kind::KeyChange, {}, k, down}; }
    static InputEvent touches(int n) { return {Kind::Touches, {}, Key::Count, false, 0, 0, n}; }
    static InputEvent padAxis(int axis, float value) { return {Kind::PadAxis, {}, Key::Count, false, value, axis}; }
    static InputEvent hidden(bool h) { return {Kind::Hidden, {}, Key::Count, h}; }
    static InputEvent fileOpened(std::string file, std::optional<std::string> contents = std::nullopt) {
        return {Kind::FileOpened, {}, Key::Count, false, 0, 0, 0, std::move(file), std::move(contents)};
    }
};

// Into the current context's input device.
void applyInputEvent(const InputEvent& e);

// The input of a tap at a point, frame by frame: down in the first frame, up in the next. With a
// finger a touch is present while it is down, as on a phone; without, it is the mouse's button.
std::array<std::vector<InputEvent>, 2> tapFrames(Vec2 point, bool finger);

}  // namespace zw
