#include "platform/headless/harness.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/scene_loader.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"

namespace zw {

Harness::Harness(std::uint64_t seed, float frameTime) : frameTime_(frameTime) {
    InputDevice::reset();
    Random::seed(seed);
    engine_ = std::make_unique<Engine>();
}

Harness::~Harness() {
    engine_.reset();
    InputDevice::reset();
}

bool Harness::load(const std::string& sceneName) {
    engine_->loadScene(sceneName);
    return engine_->sceneName() == sceneName;
}

void Harness::loadText(const std::string& json, const std::string& name) {
    engine_->clearScene(true);
    engine_->setSceneName(name);
    engine_->wakeObjects(SceneLoader::loadText(*engine_, json, name));
}

void Harness::frame() {
    engine_->step(frameTime_);
    InputDevice::beginFrame(frameTime_);
}

void Harness::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void Harness::seconds(double s) {
    int n = int(std::ceil(s / frameTime_ - 1e-6));
    frames(n);
}

bool Harness::runUntil(const std::function<bool()>& pred, double maxSeconds) {
    int n = int(std::ceil(maxSeconds / frameTime_));
    for (int i = 0; i < n; ++i) {
        if (pred()) return true;
        frame();
    }
    return pred();
}

bool Harness::tapAt(Vec2 p) {
    moveMouse(p);
    InputDevice::setMouseButton(0, true);
    frame();
    InputDevice::setMouseButton(0, false);
    frame();
    return true;
}

bool Harness::touchAt(Vec2 p) {
    moveMouse(p);
    InputDevice::setTouchCount(1);
    InputDevice::setMouseButton(0, true);
    frame();
    InputDevice::setTouchCount(0);
    InputDevice::setMouseButton(0, false);
    frame();
    return true;
}

bool Harness::touch(const std::string& path) {
    GameObject* o = engine_->find(path);
    if (!o) return false;
    layoutScene(*engine_);
    return touchAt(tapPoint(*o));
}

bool Harness::tap(const std::string& path) {
    GameObject* o = engine_->find(path);
    if (!o) return false;
    layoutScene(*engine_);
    return tapAt(tapPoint(*o));
}

void Harness::key(Key k) {
    InputDevice::setKey(k, true);
    frame();
    InputDevice::setKey(k, false);
    frame();
}

void Harness::setKey(Key k, bool down) { InputDevice::setKey(k, down); }

void Harness::moveMouse(Vec2 p) {
    mouse_ = p;
    InputDevice::setMousePosition(p);
}

void Harness::setTouches(int n) { InputDevice::setTouchCount(n); }

}  // namespace zw
