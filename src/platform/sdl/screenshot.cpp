/*
 * Renders the engine's scene into an in-memory RGBA32 surface with a software renderer and writes
 * it out as PNG. The constructor makes the surface, its renderer and the scene renderer in turn.
 * If either of the first two fails, the renderer stays null, draw does nothing and savePng returns
 * false.
 */
#include "platform/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/log.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/ui/widgets.h"

namespace zw {

SoftwareCanvas::SoftwareCanvas(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        logError(std::string("Cannot make a software renderer for screenshots: ") + SDL_GetError());
        return;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_);
}

SoftwareCanvas::~SoftwareCanvas() {
    // Destroying the renderer frees its textures, so their user goes first; the surface it draws
    // into goes last.
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SoftwareCanvas::draw(Engine& engine) {
    if (!renderer_) return;
    layoutScene(engine);  // a shot may come between frames, after changes the loop has not laid out
    scene_->draw(engine, Viewport::fit(surface_->w, surface_->h));
    SDL_RenderPresent(renderer_);
}

bool SoftwareCanvas::savePng(Engine& engine, const std::string& file) {
    if (!renderer_) return false;
    draw(engine);
    if (IMG_SavePNG(surface_, file.c_str()) != 0) {
        logError("Cannot write the screenshot " + file + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace zw
