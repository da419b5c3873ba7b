#include "platform/input/input.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/core/engine.h"

namespace zw {
namespace {

struct State {
    std::array<bool, size_t(Key::Count)> key{}, keyDown{}, keyUp{};
    std::array<bool, 3> mouse{}, mouseDown{}, mouseUp{};
    Vec2 mousePos{}, mouseDelta{};
    bool mouseSeen = false;
    float wheel = 0;
    int touches = 0;
    bool multiTouch = true;
    float padX = 0, padY = 0;
    bool hidden = false, hiddenBefore = false;  // now, and at the end of the last frame
    bool turned = false;                        // a phone held in landscape, its game under the hint to turn it
    bool navigating = false;                    // keys or a gamepad steer the selection
    std::optional<OpenedFile> opened;           // this frame's
    float smoothH = 0, smoothV = 0;
    std::array<long long, size_t(Key::Count)> pressedInScene{};  // scene load count at each key's press
};

// The input device of the current context.
State& st() { return Engine::current().state<State>(); }

// Counts scene loads, so that a key pressed in one scene and released in the next (the back key
// that left a game for a menu) does not act again in the new scene.
long long sceneLoads() { return Engine::current().sceneLoadCount(); }

bool k(Key key) { return st().key[size_t(key)]; }
bool kd(Key key) { return st().keyDown[size_t(key)]; }

float rawH(const State& s) {
    auto k = [&](Key key) { return s.key[size_t(key)]; };
    float v = 0;
    if (k(Key::Left) || k(Key::A) || k(Key::PadLeft)) v -= 1;
    if (k(Key::Right) || k(Key::D) || k(Key::PadRight)) v += 1;
    if (v == 0 && std::fabs(s.padX) > 0.2f) v = s.padX;
    return v;
}
float rawV(const State& s) {
    auto k = [&](Key key) { return s.key[size_t(key)]; };
    float v = 0;
    if (k(Key::Down) || k(Key::S) || k(Key::PadDown)) v -= 1;
    if (k(Key::Up) || k(Key::W) || k(Key::PadUp)) v += 1;
    if (v == 0 && std::fabs(s.padY) > 0.2f) v = s.padY;
    return v;
}

// Keyboard-style smoothing: moves toward the target at 3 units a second, falls back at 3,
// and snaps through zero when the direction reverses.
float smooth(float cur, float target, float dt) {
    const float sensitivity = 3, gravity = 3;
    // With cur 0.6, target -1 and dt 0.1, the value drops to 0 and then steps to -0.3 in the same
    // call.
    if (target != 0 && cur != 0 && (target > 0) != (cur > 0)) cur = 0;
    if (target == 0) {
        float step = gravity * dt;
        // Lands on exactly 0 instead of swinging past it; atRest compares with 0 and depends on
        // this.
        if (std::fabs(cur) <= step) return 0;
        return cur - (cur > 0 ? step : -step);
    }
    float step = sensitivity * dt;
    // The last step is cut short at the target, so a long frame cannot overshoot it.
    if (std::fabs(target - cur) <= step) return target;
    return cur + (target > cur ? step : -step);
}

}  // namespace

namespace Input {

float GetAxisRaw(std::string_view name) {
    const State& s = st();
    if (name == "Horizontal") return rawH(s);
    if (name == "Vertical") return rawV(s);
    if (name == "Mouse X") return s.mouseDelta.x;
    if (name == "Mouse Y") return s.mouseDelta.y;
    return 0;
}

// Only the two direction axes are smoothed; other names get the raw value, and an unknown name
// gives 0.
float GetAxis(std::string_view name) {
    if (name == "Horizontal") return st().smoothH;
    if (name == "Vertical") return st().smoothV;
    return GetAxisRaw(name);
}

bool GetButtonDown(std::string_view name) {
    const auto& down = st().keyDown;
    auto kd = [&](Key key) { return down[size_t(key)]; };
    if (name == "Submit") return kd(Key::Return) || kd(Key::Space) || kd(Key::PadA);
    if (name == "Cancel") return kd(Key::Escape) || kd(Key::PadB);
    return false;
}

bool GetButton(std::string_view name) {
    const auto& held = st().key;
    auto k = [&](Key key) { return held[size_t(key)]; };
    if (name == "Submit") return k(Key::Return) || k(Key::Space) || k(Key::PadA);
    if (name == "Cancel") return k(Key::Escape) || k(Key::PadB);
    return false;
}

bool GetMouseButtonDown(int b) { return b >= 0 && b < 3 && st().mouseDown[size_t(b)]; }
bool GetMouseButton(int b) { return b >= 0 && b < 3 && st().mouse[size_t(b)]; }
bool GetMouseButtonUp(int b) { return b >= 0 && b < 3 && st().mouseUp[size_t(b)]; }
int touchCount() { return st().touches; }
bool multiTouchEnabled() { return st().multiTouch; }
void setMultiTouchEnabled(bool on) { st().multiTouch = on; }
bool GetKeyUp(Key key) { return st().keyUp[size_t(key)] && st().pressedInScene[size_t(key)] == sceneLoads(); }
bool GetKeyDown(Key key) { return kd(key); }
bool GetKey(Key key) { return k(key); }
Vec2 mousePosition() { return st().mousePos; }
float mouseWheel() { return st().wheel; }
bool hidden() { return st().hidden || st().turned; }
bool wentHidden() { return hidden() && !st().hiddenBefore; }
bool navigatingByKeys() { return st().navigating; }
const OpenedFile* fileOpened() { return st().opened ? &*st().opened : nullptr; }

}  // namespace Input

namespace InputDevice {

void endFrame() {
    State& s = st();
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.mouseDelta = {};
    s.wheel = 0;
    s.hiddenBefore = s.hidden || s.turned;
    s.opened.reset();
}

void setKey(Key key, bool down) {
    State& s = st();
    size_t i = size_t(key);
    if (s.key[i] == down) return;
    s.key[i] = down;
    if (down) {
        s.keyDown[i] = true;
        s.pressedInScene[i] = sceneLoads();
        // The back key is a phone's gesture too, not a sign of steering by keys.
        if (key != Key::Escape) s.navigating = true;
    } else {
        s.keyUp[i] = true;
    }
}

void setMouseButton(int b, bool down) {
    if (b < 0 || b >= 3) return;
    State& s = st();
    size_t i = size_t(b);
    if (s.mouse[i] == down) return;
    s.mouse[i] = down;
    if (down) s.mouseDown[i] = true;
    else s.mouseUp[i] = true;
    if (down) s.navigating = false;
}

void setMousePosition(Vec2 p) {
    State& s = st();
    // Moves add up within a frame: x going 10, 14, 13 gives a delta of 3. The first position ever
    // gives none, as there is no earlier point to measure from.
    if (s.mouseSeen) s.mouseDelta = s.mouseDelta + (p - s.mousePos);
    s.mouseSeen = true;
    s.mousePos = p;
}

void addWheel(float steps) { st().wheel += steps; }
void setTouchCount(int n) {
    st().touches = n < 0 ? 0 : n;
    if (n > 0) st().navigating = false;
}
void setGamepadAxis(int axis, float v) {
    if (axis == 0) st().padX = v;
    if (axis == 1) st().padY = v;
    if (std::fabs(v) > 0.5f) st().navigating = true;
}

void setHidden(bool hidden) { st().hidden = hidden; }
void setTurned(bool turned) { st().turned = turned; }
void openFile(OpenedFile file) { st().opened = std::move(file); }

// True when nothing is held and both smoothed axes have come back to 0. Just after a key is
// released it is still false, until advanceAxes has brought the value down. Press and release
// flags are not looked at.
bool atRest() {
    const State& s = st();
    auto none = [](const auto& held) {
        for (bool b : held)
            if (b) return false;
        return true;
    };
    // A stick within its dead zone moves nothing (rawH, rawV).
    return none(s.key) && none(s.mouse) && s.touches == 0 && std::fabs(s.padX) <= 0.2f && std::fabs(s.padY) <= 0.2f &&
           s.smoothH == 0 && s.smoothV == 0;
}

// Each call moves the axes by up to 3 * dt, so calling it twice in a frame would double their
// speed. At 1/60 s a step is 0.05, and a held key takes about 20 calls to go from 0 to 1.
void advanceAxes(float dt) {
    State& s = st();
    s.smoothH = smooth(s.smoothH, rawH(s), dt);
    s.smoothV = smooth(s.smoothV, rawV(s), dt);
}

}  // namespace InputDevice

}  // namespace zw
