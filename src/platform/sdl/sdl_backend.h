#pragma once
// The SDL backend, the game in a window: on a desktop, and compiled by Emscripten on the browser
// page's canvas (the browser backend, platform/browser/browser_backend.h, builds on it). A
// resizable, high-DPI aware portrait window that shows the reference screen letterboxed (SDL
// window, SDL renderer on the GPU where there is one), its events fed to the input, frames
// presented with vsync or paced to 60 per second where the renderer has none, game controllers
// started once the first frame is out, the frame time measured on a steady clock and clamped
// against hitches, sound on the default OpenAL device, web addresses opened by the system
// (SDL_OpenURL), screenshots drawn at the reference size in software as the headless backend
// does.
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

class SdlBackend : public Backend {
public:
    // Opens the window. Null, with `error` saying why, when no display can be had.
    static std::unique_ptr<SdlBackend> open(const std::string& title, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    float frameTime() override;
    void pace() override;
    bool pollEvents() override;
    bool presentsFrames() const override { return true; }
    void present(Engine& engine) override;
    bool saveScreenshot(Engine& engine, const std::string& file) override;
    std::unique_ptr<AudioOutput> openAudio() override;
    bool openURL(const std::string& url) override;

    Viewport viewport() const;

protected:
    SdlBackend();
    // Opens the window into a backend made by a subclass; false with `error` when it cannot.
    static bool open(SdlBackend& into, const std::string& title, std::string& error);

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<SoftwareCanvas> canvas_;  // made for the first screenshot
    SdlInput input_;
    bool vsync_ = false;
    bool controllersStarted_ = false;
    unsigned long long lastPresent_ = 0;
    bool firstFrame_ = true;
    std::chrono::steady_clock::time_point lastFrame_;
};

}  // namespace zw
