#pragma once
// The headless test harness: a real engine context run by the main loop on the headless backend
// (fixed frame time), with taps, keys and the pointer injected through the same path as the
// runner's script, and the context's log captured. Every game test drives scenes through it.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/headless/headless_backend.h"
#include "platform/input/input.h"
#include "platform/main_loop.h"

namespace zw {

class Harness {
public:
    explicit Harness(std::uint64_t seed = 1, float frameTime = 1.0f / 60.0f);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return engine_; }
    LogCapture& log() { return log_; }
    MainLoop& loop() { return loop_; }
    HeadlessBackend& backend() { return backend_; }
    float frameTime() const { return frameTime_; }

    // Loads a scene by name (assets/scenes/NAME.json) or builds one from JSON text, named `name`.
    bool load(const std::string& sceneName);
    void loadText(const std::string& json, const std::string& name = "TestScene");

    // One frame of the fixed frame time. Once the game has quit, no more frames run, as the
    // runner would have ended.
    void frame();
    void frameOf(float seconds);  // one frame that lasts this long (a hitch)
    void frames(int n);
    void seconds(double s);  // as many frames as cover s seconds
    // Runs frames until pred holds or maxSeconds pass; returns whether it held.
    bool runUntil(const std::function<bool()>& pred, double maxSeconds = 60);

    // A click at the centre of the object's drawn rectangle, through the normal pointer path:
    // press in one frame, release in the next. False (and nothing pressed) when no shown object has that path.
    bool tap(const std::string& path);
    bool tapAt(Vec2 point);
    // The same with a finger: a touch is present while it is down, as on a phone (the runner's tap).
    bool touch(const std::string& path);
    bool touchAt(Vec2 point);
    void press(Vec2 point);         // the pointer goes down there for the next frame, and stays down
    void release();                 // ... and comes up where it is
    void key(Key k);                // press in one frame, release in the next
    void setKey(Key k, bool down);  // held across frames until changed
    void moveMouse(Vec2 point);
    void setTouches(int n);
    void setHidden(bool hidden);  // the game goes out of sight (another app, a minimised window) or comes back

    GameObject* find(const std::string& path) const { return engine_.find(path); }

private:
    void runTap(Vec2 point, bool finger);
    Engine engine_;  // first: what follows belongs to this context
    float frameTime_;
    HeadlessBackend backend_;
    MainLoop loop_;
    LogCapture log_;
    Vec2 mouse_{-1000, -1000};
};

}  // namespace zw
