#pragma once
// The browser backend: the SDL window backend (platform/sdl/sdl_backend.h) compiled by
// Emscripten, on the page's canvas, its frames called once per animation frame by the browser
// (animation_frames.h), so it never waits in them; while the game is still it asks for no
// animation frame until the one in which something is due, or until input ends the sleep, and
// hands the time slept to the next frame as still time, as the window does, and a frame that
// runs while it is still is not drawn, nor even recorded to be compared with the last picture
// (a still frame is one the window would sleep through: it changes nothing); the back gesture that the page's history
// trap catches is the back key for one frame; the page going out of sight (its visibilitychange
// and pagehide) is the game hidden, in a frame run at once, since a hidden page gets no animation
// frames (the canvas's own focus changes are not: a page keeps playing when the address bar
// takes the focus); quitting leaves the page (browser.h), the one way a tab can end a game. Its
// screen is the canvas, which covers the page, with the page's safe area (the CSS
// env(safe-area-inset-*)), handheld where the page's pointer is a finger.
// Sound, the clock, the other events, drawing and opening a web address (a new tab) are the
// window backend's own.
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"

namespace zw {

class BrowserBackend final : public SdlBackend {
public:
    // The window on the page's canvas; null, with `error` saying why, when the page cannot draw.
    static std::unique_ptr<BrowserBackend> open(const std::string& title, std::string& error);

    bool pollEvents() override;
    bool present(Engine& engine) override;
    ScreenMetrics screen() const override;
    void pace(double stillFor) override;
    bool sleepsWhenStill() const override { return true; }
    void quit() override;

    // The player went back (the page's zw_back_key()): the back key in the next frame.
    void backPressed() { ++backPresses_; }
    // The page went out of sight or came back (the page's zw_page_hidden()): the game is hidden
    // or shown from the next frame on.
    void pageHidden(bool hidden) { pageVisibility_.push_back(hidden); }

protected:
    void windowHidden(bool) override {}  // the page says it (pageHidden)

private:
    BrowserBackend() = default;
    int backPresses_ = 0;
    bool backKeyDown_ = false;
    std::vector<bool> pageVisibility_;  // hidden or shown, in the order the page told
};

}  // namespace zw
