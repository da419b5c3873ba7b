/*
 * Draws the scene into a surface in memory and writes that surface as a PNG file. The caller keeps
 * the canvas between shots, and it is made anew only when the wanted size changes. A canvas whose
 * setup failed has no renderer: drawing on it does nothing and saving answers false.
 */
#include "platform/sdl/screenshot.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/sdl/image_file.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/ui/widgets.h"

namespace zw {

SoftwareCanvas::SoftwareCanvas(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Also reached when the surface could not be made, since the renderer is then still null.
    if (!renderer_) {
        logError(std::string("Cannot make a software renderer for screenshots: ") + SDL_GetError());
        return;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_);
}

SoftwareCanvas::~SoftwareCanvas() {
    // The scene's textures belong to the renderer, and the renderer draws into the surface, so
    // they go in this order.
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SoftwareCanvas::draw(Engine& engine) {
    if (!renderer_) return;
    layoutScene(engine);  // a shot may come between frames, after changes the loop has not laid out
    scene_->draw(engine, Viewport::of(engine.screen(), surface_->w, surface_->h));
    // SDL may hold drawing commands back; presenting carries them out, so the surface is complete
    // before it is saved.
    SDL_RenderPresent(renderer_);
}

int SoftwareCanvas::width() const { return surface_ ? surface_->w : 0; }
int SoftwareCanvas::height() const { return surface_ ? surface_->h : 0; }

void screenshotSize(const ScreenLayout& screen, int& width, int& height) {
    // Rounded down: a last row or column only partly on the screen would stay undrawn.
    width = std::max(1, int(std::floor(screen.units(screen.metrics.width) + 1e-3f)));
    // The small addition keeps a product such as 719.9999 from being cut to 719.
    height = std::max(1, int(std::floor(screen.units(screen.metrics.height) + 1e-3f)));
}

bool saveScreenPng(std::unique_ptr<SoftwareCanvas>& canvas, Engine& engine, const std::string& file) {
    int w = 0, h = 0;
    screenshotSize(engine.screen(), w, h);
    if (!canvas || canvas->width() != w || canvas->height() != h) canvas = std::make_unique<SoftwareCanvas>(w, h);
    return canvas->savePng(engine, file);
}

bool SoftwareCanvas::savePng(Engine& engine, const std::string& file) {
    if (!renderer_) return false;
    draw(engine);
    if (std::string why; !savePngFile(surface_, file, why)) {
        logError("Cannot write the screenshot " + file + ": " + why);
        return false;
    }
    return true;
}

}  // namespace zw
