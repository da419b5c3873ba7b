#pragma once
// The SDL backend, the game in a window: on a desktop, and compiled by Emscripten on the browser
// page's canvas (the browser backend, platform/browser/browser_backend.h, builds on it). A
// resizable, high-DPI aware portrait window that the picture fills at any portrait shape from 3:4
// to 9:22, between bars beyond (screen.h) (SDL window, SDL renderer on the GPU where there is one),
// its events fed to the input, frames presented with vsync where the display offers it or paced to
// its refresh rate (60 per second when it does not say) where the renderer has none, game
// controllers started once the first frame is out, the frame time measured on a steady clock and
// clamped against hitches, the window hidden, minimised or without focus reported as the game
// hidden (input_events.h), sound on the default OpenAL device (the page's Web Audio in a browser), web addresses opened by the system
// (SDL_OpenURL), screenshots drawn in software as the headless backend does. A desktop window is
// not handheld: in landscape it shows the portrait picture centred.
// A frame that looks as the one shown last is not drawn again (unless the window lost its picture:
// exposed, resized, restored); while the game is still the window sleeps in pace() until input
// comes or the frame in which something is due, in whole frames, so that frames run when the game's
// clocks reach what they would have in a loop that never slept.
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

    FrameTime frameTime() override;
    void pace(double stillFor) override;
    bool sleepsWhenStill() const override { return true; }
    bool pollEvents() override;
    ScreenMetrics screen() const override;
    // The safe area's insets in CSS pixels, where the platform reports them to this backend
    // rather than through SDL (or a run that previews a phone's in a window).
    void setInsets(const ScreenInsets& insets) { insets_ = insets; }
    // Resizes the window (in points).
    void setWindowSize(int width, int height);
    bool presentsFrames() const override { return true; }
    bool present(Engine& engine) override;
    bool saveScreenshot(Engine& engine, const std::string& file) override;
    std::unique_ptr<AudioOutput> openAudio() override;
    bool openURL(const std::string& url) override;

    Viewport viewport() const;
    // The window's renderer (for measuring text where there is no other renderer).
    SDL_Renderer* renderer() const { return renderer_; }

protected:
    SdlBackend();
    // Opens the window into a backend made by a subclass; false with `error` when it cannot.
    static bool open(SdlBackend& into, const std::string& title, std::string& error);
    // The window went out of the player's sight or came back (sdl_input.h, hiddenBy): the game is
    // hidden or shown. A subclass that learns it otherwise ignores it.
    virtual void windowHidden(bool hidden);
    // How long to sleep after a frame when the game needs none for `stillFor` seconds: through
    // the whole display frames before the one in which something is due, at most half a second
    // in one go; 0 when the next frame is due anyway.
    double stillSleep(double stillFor) const;
    // The next frameTime() follows a sleep: its frame is one display frame long, the rest of the
    // time since the last frame is still time.
    void sleptThrough() { slept_ = true; }
    // The window no longer shows the last picture drawn (or none has been drawn yet).
    bool pictureLost() const { return mustRedraw_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<SoftwareCanvas> canvas_;  // made for the first screenshot
    SdlInput input_;
    ScreenInsets insets_;
    bool handheld_ = false;  // a phone's or tablet's system, which the player can turn
    bool vsync_ = false;
    bool controllersStarted_ = false;
    bool firstFrame_ = true;
    double period_ = 1.0 / 60;      // the display's frame, seconds
    bool presented_ = false;        // the last frame was drawn and shown
    bool mustRedraw_ = true;        // the window lost its picture
    unsigned long long shown_ = 0;  // the draw list hash of the picture shown
    bool slept_ = false;            // the last pace() slept through still frames
    std::chrono::steady_clock::time_point lastFrame_;
};

}  // namespace zw
