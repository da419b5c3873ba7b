#pragma once
// The game's view of input. A backend (window or headless script) writes raw key, button, pointer
// and touch state each frame; the engine turns it into the named axes and buttons:
//   axes "Horizontal", "Vertical" (smoothed, and raw), "Mouse X", "Mouse Y" (raw pointer motion);
//   buttons "Submit" (Enter, Space, gamepad A) and "Cancel" (Escape, gamepad B);
//   the primary mouse button, the touch count, the multi-touch switch, escape (back) released;
//   and whether the game is out of the player's sight (another app or tab in front, the window
//   minimised or without focus), which a game reads as a key: the quiz and the matching game
//   pause in the frame in which it went. It counts as the frame's events leave it: a window
//   hidden and shown again between two frames (as a new window may be) never went. A phone
//   held in landscape, its game under the hint to turn it (screen.h), is out of sight too;
//   and whether the player steers by keys or a gamepad (since the last key or stick push, until
//   the next press of the mouse or touch), which decides whether the selection is shown.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace zw {

// A file the player opened: dropped on the window (its path), or picked in a file picker that
// hands over what the file holds (`file` is then its name only).
struct OpenedFile {
    std::string file;
    std::optional<std::string> contents;
};

enum class Key {
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    W,
    S,
    Return,
    Space,
    Escape,
    PadA,
    PadB,
    PadLeft,
    PadRight,
    PadUp,
    PadDown,
    Count
};

namespace Input {

float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);
bool GetButtonDown(std::string_view name);  // went down this frame
bool GetButton(std::string_view name);
bool GetMouseButtonDown(int button);  // 0: primary
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
int touchCount();
bool multiTouchEnabled();
void setMultiTouchEnabled(bool on);
bool GetKeyUp(Key k);    // released this frame, after a press in the scene now shown
bool GetKeyDown(Key k);  // pressed this frame
bool GetKey(Key k);
Vec2 mousePosition();            // reference-screen coordinates, y up
float mouseWheel();              // wheel steps this frame, up positive
bool hidden();                   // out of the player's sight now
bool wentHidden();               // out of sight now, and not at the end of the last frame
bool navigatingByKeys();         // a key (the back key aside) or the stick came after the last press or touch
const OpenedFile* fileOpened();  // the file opened this frame (the last, if several), or null

}  // namespace Input

// What the backends write (through applyInputEvent, platform/input_events.h), into the current
// context's device. The main loop advances the smoothed axes after each frame's events and
// clears the frame's edges (went down, came up, wheel, motion) at its end.
namespace InputDevice {

void setKey(Key k, bool down);
void setMouseButton(int button, bool down);
void setMousePosition(Vec2 referencePos);  // motion is the difference to the previous position
void addWheel(float steps);
void setTouchCount(int n);
void setGamepadAxis(int axis, float value);  // 0 left x, 1 left y (up positive)
void setHidden(bool hidden);
void setTurned(bool turned);  // the screen asks for the phone to be turned (the main loop says it)
void openFile(OpenedFile file);
void advanceAxes(float unscaledDt);
void endFrame();
// Nothing held (no key, button or finger down, no gamepad axis off centre) and the smoothed
// axes back at 0: input changes nothing until the next event.
bool atRest();

}  // namespace InputDevice

}  // namespace zw
