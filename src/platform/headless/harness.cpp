/*
 * Lets test code drive a real engine frame by frame. Some helpers only inject input (press,
 * release, setKey, moveMouse, setTouches), so a frame has to follow before the game can react; the
 * taps, touches and key run their own frames. All of them go through the one main loop, and mouse_
 * remembers the last pointer position so that a later release happens there.
 */
#include "platform/headless/harness.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/scene_loader.h"
#include "platform/ui/ui_input.h"

namespace zw {

Harness::Harness(std::uint64_t seed, float frameTime)
    : frameTime_(frameTime), backend_(frameTime), loop_(engine_, backend_) {
    Random::seed(seed);
}

Harness::~Harness() = default;

bool Harness::load(const std::string& sceneName) {
    engine_.loadScene(sceneName);
    // Success is judged by the scene the engine ends up in, not by a result of the load call.
    return engine_.sceneName() == sceneName;
}

void Harness::loadText(const std::string& json, const std::string& name) {
    engine_.clearScene(true);
    // Named before the objects wake, so start-up code that asks for the scene name gets the new
    // one.
    engine_.setSceneName(name);
    engine_.wakeObjects(SceneLoader::loadText(engine_, json, name));
}

void Harness::frame() { loop_.step(); }

void Harness::frameOf(float seconds) {
    loop_.setNextFrameTime(seconds);
    loop_.step();
}

void Harness::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void Harness::seconds(double s) {
    // The small subtraction absorbs rounding: a quotient of 30.0000004 gives 30 frames, not 31.
    int n = int(std::ceil(s / frameTime_ - 1e-6));
    frames(n);
}

bool Harness::runUntil(const std::function<bool()>& pred, double maxSeconds) {
    int n = int(std::ceil(maxSeconds / frameTime_));
    for (int i = 0; i < n; ++i) {
        if (pred()) return true;
        frame();
    }
    // The condition is tested before each frame and once more after the last, so a limit of 0
    // still tests it once.
    return pred();
}

void Harness::runTap(Vec2 p, bool finger) {
    mouse_ = p;
    for (const auto& events : tapFrames(p, finger)) {
        for (const InputEvent& e : events) loop_.inject(e);
        frame();
    }
}

bool Harness::tapAt(Vec2 p) {
    runTap(p, false);
    return true;
}

bool Harness::tap(const std::string& path) {
    auto p = tapPointOf(engine_, path);
    if (p) runTap(*p, false);
    return bool(p);
}

bool Harness::touchAt(Vec2 p) {
    runTap(p, true);
    return true;
}

bool Harness::touch(const std::string& path) {
    auto p = tapPointOf(engine_, path);
    if (p) runTap(*p, true);
    return bool(p);
}

void Harness::press(Vec2 p) {
    mouse_ = p;
    loop_.inject(InputEvent::press(p));
}

void Harness::release() { loop_.inject(InputEvent::release(mouse_)); }

void Harness::key(Key k) {
    setKey(k, true);
    frame();
    setKey(k, false);
    frame();
}

void Harness::setKey(Key k, bool down) { loop_.inject(InputEvent::keyChange(k, down)); }

void Harness::moveMouse(Vec2 p) {
    mouse_ = p;
    loop_.inject(InputEvent::move(p));
}

void Harness::setTouches(int n) { loop_.inject(InputEvent::touches(n)); }

}  // namespace zw
