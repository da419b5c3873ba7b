/*
 * Opens an SDL window with a renderer, then serves a loop in which pumpEvents() drains the event
 * queue and present() draws and shows a frame. Both work out the viewport afresh from the current
 * output size, so a resize needs no stored state. Once the Window object exists, its destructor
 * does the cleanup, for failed opens as well.
 */
#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_input.h"

namespace zw {

namespace {
// The default window: 450 x 800, smaller when the display's usable height is less.
void defaultSize(int& w, int& h) {
    // With a usable height of 700, h becomes 630 and w = 630 * 720 / 1280 = 354, which keeps the
    // reference shape. The height does not go below 320.
    w = 450;
    h = 800;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h * 9 / 10 < h) {
        h = std::max(320, usable.h * 9 / 10);
        w = h * kReferenceWidth / kReferenceHeight;
    }
}
}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, std::string& error) {
    // Keeps SDL from also reporting mouse actions as touches, which would deliver one press twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes the Android back button arrive as a key event instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL falls back to its offscreen driver when there is no display; that is no window for a
    // player, so it counts only when asked for by name (SDL_VIDEODRIVER=offscreen, for tests).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !(asked && name == asked)) {
        error = "SDL found only its " + name + " video driver";
        // No Window exists yet whose destructor would shut SDL down.
        SDL_Quit();
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        logWarning(std::string("Game controllers are not available: ") + SDL_GetError());
    int w, h;
    defaultSize(w, h);
    // From here each early return destroys win, which releases what was created and quits SDL; the
    // error text is copied before that happens.
    std::unique_ptr<Window> win(new Window());
    win->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    win->renderer_ = SDL_CreateRenderer(win->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Second try with any renderer SDL can offer, which may come without vsync.
    if (!win->renderer_) win->renderer_ = SDL_CreateRenderer(win->window_, -1, 0);
    if (!win->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    // Asks what the renderer really got. If the query fails, vsync_ stays false and present()
    // paces the frames itself.
    if (SDL_GetRendererInfo(win->renderer_, &info) == 0) win->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
#ifdef __EMSCRIPTEN__
    win->vsync_ = true;  // the browser paces frames (one per animation frame); a delay would only block the page
#endif
    win->scene_ = std::make_unique<SceneRenderer>(win->renderer_);
    return win;
}

Window::~Window() {
    // The scene was built on the renderer, so it goes first, then the renderer, its window and
    // SDL.
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

Viewport Window::viewport() const {
    // If the size cannot be read it stays zero, and fit() then uses its tiny minimum scale, so
    // converting back does not divide by zero.
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    return Viewport::fit(pw, ph);
}

bool Window::pumpEvents() {
    PointerMapping map;
    map.view = viewport();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0 && wh > 0) {
        // A window 450 wide with 900 output pixels gives 2. A zero window size leaves the factors
        // at 1.
        map.pixelsPerPointX = float(map.view.outputWidth) / ww;
        map.pixelsPerPointY = float(map.view.outputHeight) / wh;
    }
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_CONTROLLERDEVICEADDED:
                // Here `which` is a device index, but in the removal event it is an instance id,
                // hence the lookup there. SDL keeps the opened controller, so no handle is stored.
                if (!SDL_GameControllerOpen(e.cdevice.which))
                    logWarning(std::string("Cannot open a game controller: ") + SDL_GetError());
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(c);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) resetTouches();
                break;
            default: feedInputEvent(e, map); break;
        }
    }
    return open;
}

void Window::present(Engine& engine) {
    scene_->draw(engine, viewport());
    SDL_RenderPresent(renderer_);
    if (!vsync_) {
        // Without vsync, keep to about 60 frames a second rather than spinning.
        const Uint64 freq = SDL_GetPerformanceFrequency();
        const Uint64 frame = freq / 60;
        Uint64 now = SDL_GetPerformanceCounter();
        // The first frame, with no earlier time, does not wait. At 1,000,000 ticks a second a
        // frame is 16666 ticks; after 10000 of them the delay is 6666 * 1000 / 1000000 = 6 ms.
        if (lastPresent_ && now - lastPresent_ < frame) SDL_Delay(Uint32((frame - (now - lastPresent_)) * 1000 / freq));
        // Read again after the delay, so that the sleep is not counted towards the next frame.
        lastPresent_ = SDL_GetPerformanceCounter();
    }
}

}  // namespace zw
