#pragma once
// The accessibility tree (platform/ui/accessibility.h) handed to the page, whose layer of HTML
// over the canvas (page/a11y.js) gives it to the browser's screen reader: after every frame the
// tree goes to Module.zwA11y when it differs from the one last handed over, or when the game has
// announced something or has a text to read aloud.
//
// The page answers through five exported calls:
//   zw_a11y_focus(path)          the screen reader (or the Tab key) is on that widget: the game
//                                selects it, scrolling it into its view
//   zw_a11y_activate(path)       the widget is activated: a tap on it, through the pointer's path
//   zw_a11y_set_value(path, v)   a slider is set to v
//   zw_a11y_speech_available(b)  the browser has a voice to read aloud with (or no longer has)
//   zw_a11y_gesture()            a second finger came down: the press under way is a gesture
namespace zw {

class Engine;
class MainLoop;

// Hands the page what changed since the last call.
void publishAccessibility(Engine& engine);
// The loop that the page's calls inject their taps through (in its engine context).
void setAccessibilityLoop(MainLoop& loop);

}  // namespace zw
