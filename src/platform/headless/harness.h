#pragma once
// The headless test harness: a real engine with a fixed frame time, scripted taps and keys,
// and the log capture. Every game test drives scenes through it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace zw {

class Harness {
public:
    explicit Harness(std::uint64_t seed = 1, float frameTime = 1.0f / 60.0f);
    ~Harness();

    Engine& engine() { return *engine_; }
    LogCapture& log() { return log_; }
    float frameTime() const { return frameTime_; }

    // Loads a scene by name (assets/scenes/NAME.json) or builds one from JSON text, named `name`.
    bool load(const std::string& sceneName);
    void loadText(const std::string& json, const std::string& name = "TestScene");

    void frame();                  // one frame of the fixed frame time
    void frames(int n);
    void seconds(double s);        // as many frames as cover s seconds
    // Runs frames until pred holds or maxSeconds pass; returns whether it held.
    bool runUntil(const std::function<bool()>& pred, double maxSeconds = 60);

    // A click at the centre of the object's drawn rectangle, through the normal pointer path:
    // press in one frame, release in the next. False (and nothing pressed) when no shown object has that path.
    bool tap(const std::string& path);
    bool tapAt(Vec2 point);
    // The same with a finger: a touch is present while it is down, as on a phone.
    bool touch(const std::string& path);
    bool touchAt(Vec2 point);
    void key(Key k);               // press in one frame, release in the next
    void setKey(Key k, bool down); // held across frames until changed
    void moveMouse(Vec2 point);
    void setTouches(int n);

    GameObject* find(const std::string& path) const { return engine_->find(path); }

private:
    std::unique_ptr<Engine> engine_;
    LogCapture log_;
    float frameTime_;
    Vec2 mouse_{-1000, -1000};
};

}  // namespace zw
