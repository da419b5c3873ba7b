#pragma once
// The window backend: a resizable, high-DPI aware portrait window that shows the reference
// screen letterboxed, its events fed to the input device, frames presented with vsync (or
// paced to 60 per second where the renderer has none).
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/sdl/viewport.h"

struct SDL_Window;
struct SDL_Renderer;

namespace zw {

class SceneRenderer;

class Window {
public:
    // Opens the window. Null, with `error` saying why, when no display can be had.
    static std::unique_ptr<Window> open(const std::string& title, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes every pending event into the input device. False once the window has been closed.
    bool pumpEvents();
    // Draws the scene and shows it.
    void present(Engine& engine);
    Viewport viewport() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    bool vsync_ = false;
    bool controllersStarted_ = false;
    unsigned long long lastPresent_ = 0;
};

}  // namespace zw
