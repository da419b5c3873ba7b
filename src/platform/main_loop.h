#pragma once
// The main loop: one engine context (engine.h) driven by one backend (backend.h), one frame per
// step(). The game's runner, the test harness and the benchmarks all run frames through it; a
// host that calls back once per frame (a browser) calls step() from its callback.
//
// One frame, step(), in this order:
//    1. clock      the backend gives the frame time (and the still time it slept before it);
//                  the context's clocks advance
//    2. input      the backend's screen reaches the context (a new shape moves the layout; a
//                  phone held in landscape is out of sight under the hint to turn it); the
//                  backend's events, then the injected ones (scripts, tests), reach the
//                  input device (input_events.h); the smoothed axes advance; the sound is
//                  paused while the game is out of sight, and goes on when it is back
//    3. pointer    the UI's pointer step: layout, hover, press, drag, release and wheel, and
//                  the click (ui_input.h); while a test interstitial or the hint to turn the
//                  phone covers the game, the pointer lets go of what it holds instead
//    4. services   the frame hooks of services with work in flight (web transfers, ad loads)
//    5. fixed      the fixed-rate steps that the scaled time covers, each resuming the
//                  sequences that wait on one
//    6. starts     Start for each component before its first Update
//    7. updates    Update
//    8. sequences  the sequences whose waits are over, then the delayed invocations that are due
//    9. late       LateUpdate
//   10. destroys   the destroys asked for during the frame
//   11. load       a scene load asked for during the frame replaces the scene
//   12. render     if the backend presents frames: the scene is laid out (where anything that
//                  places it changed), and drawn and shown unless it looks as last shown
//   13. end        this frame's input edges (went down, came up, wheel, motion) are cleared
//   14. pacing     the backend waits until the next frame is due; one that sleeps while the
//                  game is still is told how long nothing needs a frame (Engine::stillFor,
//                  with input at rest) and may sleep through that time
// A frame after which the game has ended (the player closed it, or it quit) tells the backend
// (quit) in place of 14, and step() returns false.
// Structural changes during 5 to 9 (destroy, scene load) wait for 10 and 11. Rendering comes
// after the load, so a new scene is drawn laid out in the frame that loads it.
//
// Who drives it: the runner calls step() in a loop (with the script's input, see
// platform/headless/script.h), the test harness once per frame it is asked for; a browser calls
// it from its animation-frame callback, its backend's pace() returning at once and nothing in
// the step blocking. What decides drawing and waiting sits in two places only: whether a frame
// is drawn (12, the backend's presentsFrames and present, which skips a picture it has already
// shown) and how long to wait for the next one (14, the backend's pace, which sleeps while the
// game is still).
#include <vector>

#include "platform/backend.h"
#include "platform/input_events.h"

namespace zw {

class Engine;

class MainLoop {
public:
    // Installs the backend's audio output in the context; the loop is the context's way to
    // the backend (open-URL) while it lives.
    MainLoop(Engine& engine, Backend& backend);
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    // Runs one frame. False once the game has ended: the player closed it or it quit.
    bool step();
    // Input for the next frame from outside the backend (a script, a test).
    void inject(const InputEvent& e) { injected_.push_back(e); }
    // The next frame lasts this long instead of the backend's frame time (a hitch, in tests).
    void setNextFrameTime(float seconds) { nextFrameTime_ = seconds; }

    Engine& engine() { return engine_; }
    Backend& backend() { return backend_; }

private:
    Engine& engine_;
    Backend& backend_;
    std::vector<InputEvent> injected_;
    float nextFrameTime_ = -1;
    bool ended_ = false;
    bool soundPaused_ = false;
};

}  // namespace zw
