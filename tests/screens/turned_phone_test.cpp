// A phone turned on its side in the middle of a question: the hint to turn it back covers the
// whole screen, the game waits under it (its clock stands, a touch reaches nothing), and once the
// phone is upright again the hint is gone and the pause waits for the player's 繼續.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/ads/recording_ads.h"
#include "platform/audio/audio.h"
#include "platform/headless/harness.h"
#include "platform/sdl/screenshot.h"
#include "platform/store/prefs.h"
#include "quiz/game_controller.h"

namespace zw {
namespace {

struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};

Rgb pixel(SDL_Surface* s, int x, int y) {
    auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2]};
}

TEST(TurnedPhone, TheGameWaitsUnderTheHintUntilThePhoneStandsUprightAgain) {
    Harness h;
    setAds(std::make_unique<RecordingAds>());
    setPrefs(nullptr);
    setAudioOutput(nullptr);
    const ScreenMetrics upright{390, 844, {47, 0, 34, 0}, true}, onItsSide{844, 390, {0, 47, 21, 47}, true};
    h.backend().setScreen(upright);
    ASSERT_TRUE(h.load("ZW_Game1"));
    h.seconds(1);
    auto* c = h.engine().findWithTag("GameController")->getComponent<Owlery::OWLGameController>();
    ASSERT_TRUE(h.touch("Canvas/StartScreen/ButtonStart"));
    ASSERT_TRUE(h.runUntil([&] { return c->askingQuestion && c->timerRunning; }, 10));
    h.seconds(1);

    h.backend().setScreen(onItsSide);
    h.frame();
    EXPECT_TRUE(h.engine().screen().turnHint);
    const float left = c->timeLeft;
    h.seconds(2);
    EXPECT_EQ(c->timeLeft, left) << "the clock stands under the hint";
    ASSERT_TRUE(h.touch("Canvas/Answer0"));
    EXPECT_EQ(c->mistakeCount, 0);
    EXPECT_TRUE(c->askingQuestion) << "a touch under the hint answers nothing";

    int w = 0, hgt = 0;
    screenshotSize(h.engine().screen(), w, hgt);
    SoftwareCanvas canvas(w, hgt);
    canvas.draw(h.engine());
    SDL_Surface* s = canvas.surface();
    const Rgb hint = pixel(s, 2, 2);
    for (auto [x, y] : {std::pair{w - 3, 2}, {2, hgt - 3}, {w - 3, hgt - 3}, {w / 4, hgt / 2}, {w * 3 / 4, hgt / 2}})
        EXPECT_EQ(pixel(s, x, y), hint) << "the hint covers the screen at " << x << ", " << y;
    int lit = 0;  // the hint's words and picture, brighter than its ground
    for (int y = 0; y < hgt; ++y)
        for (int x = w / 3; x < w * 2 / 3; ++x) lit += pixel(s, x, y).r > 200;
    EXPECT_GT(lit, 2000);

    h.backend().setScreen(upright);
    h.frame();
    EXPECT_FALSE(h.engine().screen().turnHint);
    ASSERT_TRUE(h.find("QuizOverlays/PauseScreen")) << "the pause waits for the player";
    EXPECT_EQ(c->timeLeft, left);
    ASSERT_TRUE(h.touch("QuizOverlays/PauseScreen/ButtonContinue"));
    h.seconds(1);
    EXPECT_LT(c->timeLeft, left) << "the clock goes on";
}

}  // namespace
}  // namespace zw
