#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/sdl/openal_audio.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/screenshot.h"

namespace zw {

namespace {
constexpr float kFirstFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;  // a hitch longer than this is not passed on to the game

// The default window: 450 x 800, smaller when the display's usable height is less.
void defaultSize(int& w, int& h) {
    w = 450;
    h = 800;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h * 9 / 10 < h) {
        h = std::max(320, usable.h * 9 / 10);
        w = h * kReferenceWidth / kReferenceHeight;
    }
}
}  // namespace

SdlBackend::SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::open(const std::string& title, std::string& error) {
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    if (!open(*b, title, error)) return nullptr;
    return b;
}

bool SdlBackend::open(SdlBackend& b, const std::string& title, std::string& error) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    // SDL falls back to its offscreen driver when there is no display; that is no window for a
    // player, so it counts only when asked for by name (SDL_VIDEODRIVER=offscreen, for tests).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !(asked && name == asked)) {
        error = "SDL found only its " + name + " video driver";
        SDL_Quit();
        return false;
    }
    int w, h;
    defaultSize(w, h);
    b.window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b.window_) {
        error = SDL_GetError();
        return false;
    }
    b.renderer_ = SDL_CreateRenderer(b.window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!b.renderer_) b.renderer_ = SDL_CreateRenderer(b.window_, -1, 0);
    if (!b.renderer_) {
        error = SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(b.renderer_, &info) == 0) b.vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    b.scene_ = std::make_unique<SceneRenderer>(b.renderer_);
    return true;
}

SdlBackend::~SdlBackend() {
    canvas_.reset();
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

Viewport SdlBackend::viewport() const {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    return Viewport::fit(pw, ph);
}

float SdlBackend::frameTime() {
    auto now = std::chrono::steady_clock::now();
    float dt = firstFrame_ ? kFirstFrame : std::clamp(std::chrono::duration<float>(now - lastFrame_).count(), 0.0f, kLongestFrame);
    firstFrame_ = false;
    lastFrame_ = now;
    return dt;
}

bool SdlBackend::pollEvents() {
    PointerMapping map;
    map.view = viewport();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0 && wh > 0) {
        map.pixelsPerPointX = float(map.view.outputWidth) / ww;
        map.pixelsPerPointY = float(map.view.outputHeight) / wh;
    }
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_CONTROLLERDEVICEADDED:
                if (!SDL_GameControllerOpen(e.cdevice.which))
                    logWarning(std::string("Cannot open a game controller: ") + SDL_GetError());
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(c);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.resetTouches();
                break;
            default: input_.feed(e, map); break;
        }
    }
    return open;
}

void SdlBackend::present(Engine& engine) {
    scene_->draw(engine, viewport());
    SDL_RenderPresent(renderer_);
    if (!controllersStarted_) {
        // Started after the first frame, which need not wait for the device scan: controllers
        // already plugged in arrive as added devices with the next events.
        controllersStarted_ = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            logWarning(std::string("Game controllers are not available: ") + SDL_GetError());
    }
}

void SdlBackend::pace() {
    if (vsync_) return;  // presenting waited for the display already
    // Without vsync, keep to about 60 frames a second rather than spinning.
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 frame = freq / 60;
    Uint64 now = SDL_GetPerformanceCounter();
    if (lastPresent_ && now - lastPresent_ < frame) SDL_Delay(Uint32((frame - (now - lastPresent_)) * 1000 / freq));
    lastPresent_ = SDL_GetPerformanceCounter();
}

bool SdlBackend::saveScreenshot(Engine& engine, const std::string& file) {
    if (!canvas_) canvas_ = std::make_unique<SoftwareCanvas>();
    return canvas_->savePng(engine, file);
}

std::unique_ptr<AudioOutput> SdlBackend::openAudio() { return OpenAlOutput::open(); }

bool SdlBackend::openURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        logError("Cannot open the web address \"" + url + "\": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace zw
