#pragma once
// The desktop backend: a resizable, high-DPI aware portrait window that shows the reference
// screen letterboxed (SDL window, SDL renderer on the GPU where there is one), its events fed to
// the input, frames presented with vsync or paced to 60 per second where the renderer has none,
// the frame time measured on a steady clock and clamped against hitches, sound on the default
// OpenAL device, web addresses opened by the system (SDL_OpenURL), screenshots drawn at the
// reference size in software as the headless backend does.
// Does not implement: more than one window, a full-screen switch.
#include <chrono>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/viewport.h"

struct SDL_Window;
struct SDL_Renderer;

namespace zw {

class SceneRenderer;
class SoftwareCanvas;

class DesktopBackend final : public Backend {
public:
    // Opens the window. Null, with `error` saying why, when no display can be had.
    static std::unique_ptr<DesktopBackend> open(const std::string& title, std::string& error);
    ~DesktopBackend() override;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    float frameTime() override;
    void pace() override;
    bool pollEvents() override;
    bool presentsFrames() const override { return true; }
    void present(Engine& engine) override;
    bool saveScreenshot(Engine& engine, const std::string& file) override;
    std::unique_ptr<AudioOutput> openAudio() override;
    bool openURL(const std::string& url) override;

    Viewport viewport() const;

private:
    DesktopBackend() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<SoftwareCanvas> canvas_;  // made for the first screenshot
    SdlInput input_;
    bool vsync_ = false;
    unsigned long long lastPresent_ = 0;
    bool firstFrame_ = true;
    std::chrono::steady_clock::time_point lastFrame_;
};

}  // namespace zw
