#pragma once
// The one interface a target implements: what the main loop (main_loop.h) needs of the machine
// it runs on. Each target is one folder behind it:
//   platform/sdl/sdl_backend.h        a window: SDL window and renderer, OpenAL device (a desktop)
//   platform/browser/browser_backend.h   the same window on a browser page, driven per animation frame
//   platform/headless/headless_backend.h   tests and the headless runner: no window, simulated
//                                     time, input only from scripts and tests; a small backend
//                                     that is the template for a new one
//
// A backend never runs the frame itself and never blocks in it but in pace(): a target whose
// host calls it once per frame (a browser's animation-frame callback) returns from pace() at
// once, so the loop can be driven one step() at a time.
//
// Drawing only what changed and sleeping while nothing moves are decided here too: present()
// draws a frame only when its picture differs from the one last shown, and a backend that
// sleepsWhenStill() is told after each frame how long the game needs no frame (pace), sleeps
// through whole frames of that time, waking early for input, and hands the time it slept to the
// next frame as still time (frameTime), so that the game's clocks read as if those frames had
// run with nothing happening in them.
#include <memory>
#include <string>

#include "platform/core/screen.h"

namespace zw {

class AudioOutput;
class Engine;

// The time since the last frame, in seconds, in two parts: `frame`, the length of the frame
// about to run, which its steps see as the frame time (clamped against hitches, or a fixed step
// on a simulated clock); and `still`, time the backend slept before it because the game needed
// no frame, which the clocks cover but no step sees as frame time.
struct FrameTime {
    float frame = 0;
    double still = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // --- clock and pacing ---
    virtual FrameTime frameTime() = 0;
    // After a frame: waits until the next one is due (without vsync, or after a frame that was
    // not drawn, a window waits here). `stillFor` is how long the game needs no frame: 0 when
    // the next one is due as usual, infinity when only input can change anything; a backend
    // that sleepsWhenStill() may sleep through the frames that would fall in that time.
    virtual void pace(double /*stillFor*/) {}
    // Whether pace() sleeps while the game is still; only then does the loop work out how long.
    virtual bool sleepsWhenStill() const { return false; }

    // --- events ---
    // Hands the events that came since the last frame to the current context's input, through
    // applyInputEvent (input_events.h). False once the player has closed the game.
    virtual bool pollEvents() = 0;

    // --- screen ---
    // The screen's size in CSS pixels, its safe area and whether it is handheld (screen.h); the
    // loop hands it to the context each frame, before the events. Unless a backend says
    // otherwise, the reference screen (360 x 640, no insets).
    virtual ScreenMetrics screen() const { return {}; }

    // --- surface and present ---
    // Whether frames are drawn at all; a backend without a surface draws only screenshots.
    virtual bool presentsFrames() const = 0;
    // Draws the laid-out scene and the ads layer, and shows it, unless what it would draw is
    // what it showed last (and the surface still shows it). True when it drew.
    virtual bool present(Engine& engine) = 0;
    // Draws the scene into a PNG file at one pixel per reference unit, the screen's shape; false
    // (with a logged error) when it cannot be written.
    virtual bool saveScreenshot(Engine& engine, const std::string& file) = 0;

    // --- audio device ---
    // The sound output of this target, opened once; null: nothing is heard, and the context
    // keeps its recording output.
    virtual std::unique_ptr<AudioOutput> openAudio();

    // --- speech ---
    // Whether the target can read texts aloud (accessibility.h): where it cannot, the game hides
    // the setting. A target whose voices come later says so to the context when they do.
    virtual bool canSpeak() const { return false; }

    // --- open-URL ---
    // Opens a web address outside the game (the address has passed openURL's checks, system.h).
    virtual bool openURL(const std::string& url) = 0;

    // --- quit ---
    // The game has ended (the player closed it, or it quit with Engine::quit): the loop runs no
    // more frames. A target that cannot close itself (a browser page) shows that it has ended.
    virtual void quit() {}
};

}  // namespace zw
