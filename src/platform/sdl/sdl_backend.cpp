#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/input_events.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/screenshot.h"

namespace zw {

namespace {
constexpr float kFirstFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;  // a hitch longer than this is not passed on to the game
// The longest sleep in one go: past it the game runs one still frame and sleeps again, so that
// a wake-up the game never asked for (one this backend does not know of) is late by at most this.
constexpr double kLongestSleep = 0.5;

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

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
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(b.window_, &mode) == 0 && mode.refresh_rate > 0) b.period_ = 1.0 / mode.refresh_rate;
    b.scene_ = std::make_unique<SceneRenderer>(b.renderer_);
    const std::string platform = SDL_GetPlatform();
    b.handheld_ = platform == "Android" || platform == "iOS";
    return true;
}

SdlBackend::~SdlBackend() {
    canvas_.reset();
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

ScreenMetrics SdlBackend::screen() const {
    ScreenMetrics m;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) m.width = float(w), m.height = float(h);
    // This SDL reports no safe area; a platform that has one tells it to the backend.
    m.insets = insets_;
    m.handheld = handheld_;
    return m;
}

void SdlBackend::setWindowSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

Viewport SdlBackend::viewport() const {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    return Viewport::of(ScreenLayout::of(screen()), pw, ph);
}

FrameTime SdlBackend::frameTime() {
    const auto now = Clock::now();
    FrameTime t;
    if (firstFrame_) {
        t.frame = kFirstFrame;
    } else {
        const double elapsed = std::chrono::duration<double>(now - lastFrame_).count();
        if (slept_) {
            // After a sleep the frame is one display frame long, as it would have been had the
            // loop run through; the rest was still time.
            t.frame = float(std::min(elapsed, period_));
            t.still = std::max(0.0, elapsed - t.frame);
        } else {
            t.frame = std::clamp(float(elapsed), 0.0f, kLongestFrame);
        }
    }
    firstFrame_ = false;
    slept_ = false;
    lastFrame_ = now;
    return t;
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
        if (std::optional<bool> hidden = hiddenBy(e)) windowHidden(*hidden);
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
                // The window's picture may be gone: the next frame is drawn even if nothing changed.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    mustRedraw_ = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: mustRedraw_ = true; break;
            case SDL_DROPFILE:
                // A file dropped on the window (a question list the player opens so).
                if (e.drop.file) applyInputEvent(InputEvent::fileOpened(e.drop.file));
                SDL_free(e.drop.file);
                break;
            default: input_.feed(e, map); break;
        }
    }
    return open;
}

void SdlBackend::windowHidden(bool hidden) { applyInputEvent(InputEvent::hidden(hidden)); }

bool SdlBackend::present(Engine& engine) {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    const DrawList& list = scene_->record(engine, Viewport::of(engine.screen(), pw, ph));
    presented_ = mustRedraw_ || list.hash() != shown_;
    if (!presented_) return false;
    scene_->submit();
    SDL_RenderPresent(renderer_);
    shown_ = list.hash();
    mustRedraw_ = false;
    if (!controllersStarted_) {
        // Started after the first frame, which need not wait for the device scan: controllers
        // already plugged in arrive as added devices with the next events.
        controllersStarted_ = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            logWarning(std::string("Game controllers are not available: ") + SDL_GetError());
    }
    return true;
}

double SdlBackend::stillSleep(double stillFor) const {
    // The frames in which nothing would happen: the one in which something is due runs on time.
    const double frames = std::ceil(stillFor / period_ - 1e-6);
    return frames >= 2 ? std::min((frames - 1) * period_, kLongestSleep) : 0;
}

void SdlBackend::pace(double stillFor) {
    if (const double sleep = stillSleep(stillFor); sleep > 0) {
        // Events wake it early; the next frame then begins at once.
        for (double left = sleep - secondsSince(lastFrame_) + period_; left > 0;
             left = sleep - secondsSince(lastFrame_) + period_) {
            if (SDL_WaitEventTimeout(nullptr, int(std::ceil(left * 1000))) == 1) break;
        }
        slept_ = true;
        return;
    }
    if (vsync_ && presented_) return;  // presenting waited for the display already
    // Without vsync, or after a frame that was not drawn, keep to the display's rate rather than spinning.
    const double left = period_ - secondsSince(lastFrame_);
    if (left > 0) SDL_Delay(Uint32(left * 1000));
}

bool SdlBackend::saveScreenshot(Engine& engine, const std::string& file) { return saveScreenPng(canvas_, engine, file); }

bool SdlBackend::openURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        logError("Cannot open the web address \"" + url + "\": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace zw
