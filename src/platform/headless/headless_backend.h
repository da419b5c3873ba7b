#pragma once
// The backend for tests and the headless runner: no window and no events of its own (every
// press, key and wheel comes from a script or a test through MainLoop::inject), a simulated
// clock with a fixed frame time, so that runs repeat exactly, and no pacing (frames run as fast
// as they can). Sound goes to the context's recording output. Its screen is a phone's, 360 x 640
// CSS pixels without insets unless a test or the runner gives another size and safe area (the
// reference screen at 9:16). Screenshots are drawn by the window's renderer into a software
// surface of the screen's shape at one pixel per reference unit. Opening a web address only
// records it and says so in the log: a test run opens nothing on the machine.
//
// It implements the whole of backend.h in a few lines: start a new backend from it.
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace zw {

class SoftwareCanvas;

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(float frameTime = 1.0f / 60.0f);
    ~HeadlessBackend() override;

    FrameTime frameTime() override { return {frameTime_}; }
    bool pollEvents() override { return true; }
    ScreenMetrics screen() const override { return screen_; }
    // The screen from the next frame on (a phone's, handheld, unless the metrics say otherwise).
    void setScreen(const ScreenMetrics& m) { screen_ = m; }
    bool presentsFrames() const override { return false; }
    bool present(Engine&) override { return false; }
    bool saveScreenshot(Engine& engine, const std::string& file) override;
    bool openURL(const std::string& url) override;
    // What would be read aloud is recorded (accessibility.h), for tests.
    bool canSpeak() const override { return true; }

    // The web addresses the game asked to open, in order.
    const std::vector<std::string>& openedURLs() const { return opened_; }

private:
    float frameTime_;
    ScreenMetrics screen_{360, 640, {}, true};
    std::unique_ptr<SoftwareCanvas> canvas_;  // made for the first screenshot
    std::vector<std::string> opened_;
};

}  // namespace zw
