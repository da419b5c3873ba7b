// SDL events reaching the game: pointer positions through the letterbox, keys, touches, pads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/audio/audio.h"
#include "platform/headless/harness.h"
#include "platform/input/input.h"
#include "platform/main_loop.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_input.h"
#include "platform/ui/widgets.h"

namespace zw {
namespace {

// x and y are in window points, not pixels; the mapping passed to feed converts them.
SDL_Event mouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Only the scancode is filled in, so the mapping under test has to go by the key's physical
// position.
SDL_Event keyEvent(bool down, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    return e;
}

// A wide window (1000 x 640 points, drawn at 2 pixels per point): the 720 x 1280 screen is
// scaled by 1 and centred, leaving 140-pixel bars at each side.
PointerMapping wideHighDpiWindow() {
    PointerMapping m;
    m.view = Viewport::fit(2000, 1280);
    m.pixelsPerPointX = m.pixelsPerPointY = 2;
    return m;
}

TEST(SdlInputTest, ViewportFitsTheReferenceScreenWithLetterboxing) {
    Viewport v = Viewport::fit(2000, 1280);
    EXPECT_FLOAT_EQ(v.scale, 1);
    EXPECT_FLOAT_EQ(v.offsetX, 640);
    EXPECT_FLOAT_EQ(v.offsetY, 0);
    // The scale is the smaller of 450/720 = 0.625 and 1000/1280 = 0.78. The screen is then 800
    // pixels high, which leaves (1000 - 800) / 2 = 100 above and below.
    Viewport tall = Viewport::fit(450, 1000);
    EXPECT_FLOAT_EQ(tall.scale, 0.625f);
    EXPECT_FLOAT_EQ(tall.offsetY, 100);
    // Reference y runs upwards and pixel y downwards: the top edge, 1280, lands at pixel 100, and
    // pixel 900 is reference 0.
    Vec2 px = tall.toPixels({720, 1280});
    EXPECT_FLOAT_EQ(px.x, 450);
    EXPECT_FLOAT_EQ(px.y, 100);
    Vec2 back = tall.toReference({225, 900});
    EXPECT_FLOAT_EQ(back.x, 360);
    EXPECT_FLOAT_EQ(back.y, 0);
}

TEST(SdlInputTest, AClickInTheWindowPressesTheButtonDrawnThere) {
    Harness h;
    SdlInput sdl;
    h.loadText(R"({"objects": [{"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        "children": [{"name": "Go", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "pos": [0, 0], "size": [100, 100]},
                      "components": [{"type": "Image"}, {"type": "Button"}]}]}]})");
    int clicks = 0;
    h.find("Canvas/Go")->getComponent<Button>()->onClick.AddListener([&](const Arg&) { ++clicks; });
    h.frame();
    PointerMapping m = wideHighDpiWindow();
    // Reference (50, 50) is pixel (690, 1230), window point (345, 615).
    sdl.feed(mouseButton(true, 345, 615), m);
    // A frame runs after each event, so the UI sees the press and the release in separate frames.
    h.frame();
    sdl.feed(mouseButton(false, 345, 615), m);
    h.frame();
    EXPECT_EQ(clicks, 1);
    // In the letterbox bar left of the screen nothing is hit.
    sdl.feed(mouseButton(true, 300, 615), m);
    h.frame();
    sdl.feed(mouseButton(false, 300, 615), m);
    h.frame();
    // Window point 300 is pixel 600, which is 40 short of the screen's left edge at 640, so the
    // count stays at 1.
    EXPECT_EQ(clicks, 1);
}

TEST(SdlInputTest, KeysTouchesAndControllersMapToTheNamedInputs) {
    Harness h;
    SdlInput sdl;
    PointerMapping m = wideHighDpiWindow();
    struct Case {
        SDL_Scancode sc;
        Key key;
    } cases[] = {{SDL_SCANCODE_AC_BACK, Key::Escape},  {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_W, Key::W},
                 {SDL_SCANCODE_KP_ENTER, Key::Return}, {SDL_SCANCODE_SPACE, Key::Space},   {SDL_SCANCODE_LEFT, Key::Left}};
    for (auto c : cases) {
        InputDevice::endFrame();
        sdl.feed(keyEvent(true, c.sc), m);
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetScancodeName(c.sc);
        InputDevice::endFrame();
        sdl.feed(keyEvent(false, c.sc), m);
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << SDL_GetScancodeName(c.sc);
    }

    InputDevice::endFrame();
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.5f;
    sdl.feed(f, m);
    f.tfinger.fingerId = 8;
    sdl.feed(f, m);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the first finger is the UI pointer
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 360);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 640);
    f.type = SDL_FINGERUP;
    sdl.feed(f, m);
    f.tfinger.fingerId = 7;
    sdl.feed(f, m);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));

    InputDevice::endFrame();
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    sdl.feed(pad, m);
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    sdl.feed(pad, m);
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = -32767;  // stick pushed up
    sdl.feed(axis, m);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
    axis.caxis.value = 3000;  // inside the dead zone
    sdl.feed(axis, m);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
}

// The window's own events tell the game it is out of sight: hidden, minimised or without focus,
// and on a phone the app in the background; each frame ends with the last one's word.
TEST(SdlInputTest, AWindowHiddenMinimisedOrWithoutFocusIsTheGameOutOfSight) {
#if defined(__SANITIZE_ADDRESS__)
    // The video and sound libraries that SDL and OpenAL load at run time keep a few allocations
    // that are not ours (the window end-to-end runs turn leak checks off for the same reason).
    __lsan::ScopedDisabler theirs;
#endif
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a window without a display
    setenv("ALSOFT_DRIVERS", "null", 1);        // and a sound device that plays to nothing
    Engine engine;
    std::string why;
    std::unique_ptr<SdlBackend> window = SdlBackend::open("test", why);
    ASSERT_TRUE(window) << why;
    MainLoop loop(engine, *window);
    loop.step();  // the window's own events as it opens
    ASSERT_FALSE(Input::hidden());
    auto windowEvent = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    auto appEvent = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    struct Case {
        SDL_Event event;
        const char* what;
        bool hidden;
    } cases[] = {{windowEvent(SDL_WINDOWEVENT_MINIMIZED), "minimised", true},
                 {windowEvent(SDL_WINDOWEVENT_RESTORED), "restored", false},
                 {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), "focus lost", true},
                 {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), "focus back", false},
                 {windowEvent(SDL_WINDOWEVENT_HIDDEN), "hidden", true},
                 {windowEvent(SDL_WINDOWEVENT_SHOWN), "shown", false},
                 {appEvent(SDL_APP_WILLENTERBACKGROUND), "app to the background", true},
                 {appEvent(SDL_APP_DIDENTERFOREGROUND), "app back", false}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(SDL_PushEvent(&c.event), 1) << SDL_GetError();
        loop.step();
        EXPECT_EQ(Input::hidden(), c.hidden);
    }
    unsetenv("ALSOFT_DRIVERS");
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace zw
