#pragma once
// Screenshots without a window: the scene renderer drawing into an SDL software renderer on a
// surface (of the reference size unless made otherwise), saved as PNG. Textures stay cached
// between shots.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/screen.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace zw {

class SceneRenderer;

class SoftwareCanvas {
public:
    explicit SoftwareCanvas(int width = kReferenceWidth, int height = kReferenceHeight);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    // Draws the engine's scene now (layout included) into the surface.
    void draw(Engine& engine);
    // The surface as last drawn, RGBA32.
    SDL_Surface* surface() const { return surface_; }
    // Draws and writes the PNG; false with a logged error when it cannot be written.
    bool savePng(Engine& engine, const std::string& file);
    SceneRenderer& sceneRenderer() { return *scene_; }

    int width() const;
    int height() const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};

// The size of a screenshot of that screen: its shape, at one pixel per reference unit.
void screenshotSize(const ScreenLayout& screen, int& width, int& height);
// Writes a screenshot of the engine's screen, making the canvas (again when the screen's size
// changed); false with a logged error when it cannot be written.
bool saveScreenPng(std::unique_ptr<SoftwareCanvas>& canvas, Engine& engine, const std::string& file);

}  // namespace zw
