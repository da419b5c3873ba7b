#pragma once
// The screen the game is laid out on.
//
// Scenes are laid out at a reference size of 720 x 1280 (y up, origin bottom left). On a screen of
// another shape the reference grows, in height on a taller phone or in width on a wider screen,
// so that the picture fills the screen; the 720 x 1280 box stays in the middle of it, so that at
// 9:16 every position is the reference's, world positions keep their place and what is centred
// stays centred, while what is anchored to an edge of the top level follows that edge. Shapes
// beyond 9:22 and 3:4 keep those proportions, centred between bars.
//
// The top level's rectangle is the safe area: the part of the screen that no notch, rounded
// corner, status bar or home indicator covers. Images that reach the screen's edges are drawn on
// past it to the screen's edge (Image::toScreenEdges); nothing else lies outside it.
//
// A backend reports its screen in CSS pixels (points: the window's or page's size, not its
// device pixels) with the safe area's insets; a phone held in landscape gets a hint to turn it,
// over the game paused under it.
#include "platform/core/math.h"

namespace zw {

constexpr int kReferenceWidth = 720;
constexpr int kReferenceHeight = 1280;

// Shapes the layout fills (width / height of the safe area); beyond them it is centred in bars.
constexpr float kTallestAspect = 9.0f / 22.0f;
constexpr float kWidestAspect = 3.0f / 4.0f;
// A handheld screen in landscape whose height is less than this is a phone turned on its side.
constexpr float kPhoneShortSideCss = 600;
// The smallest a control's touch area may be in each direction, in CSS pixels.
constexpr float kMinTouchCss = 48;

// The distance of the safe area from each edge of the screen, CSS pixels.
struct ScreenInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

// What a backend reports of its screen.
struct ScreenMetrics {
    float width = 360, height = 640;  // CSS pixels
    ScreenInsets insets;
    bool handheld = false;  // a phone or tablet, which the player can turn
    friend bool operator==(const ScreenMetrics&, const ScreenMetrics&) = default;
};

// The screen as the layout sees it, in reference units.
struct ScreenLayout {
    ScreenMetrics metrics;
    Rect safe{0, 0, float(kReferenceWidth), float(kReferenceHeight)};    // the top level's rectangle
    Rect screen{0, 0, float(kReferenceWidth), float(kReferenceHeight)};  // what the picture covers
    float cssPerUnit = 0.5f;
    Vec2 safeCss{};         // where the safe rectangle's top left corner lies, CSS pixels from the top left
    bool turnHint = false;  // a phone in landscape: the game is paused under a hint to turn it

    static ScreenLayout of(const ScreenMetrics& m);
    // A length in CSS pixels in reference units, and back.
    float units(float css) const { return css / cssPerUnit; }
    float css(float units) const { return units * cssPerUnit; }
    // The touch area's least size in reference units.
    float minTouch() const { return units(kMinTouchCss); }
    friend bool operator==(const ScreenLayout&, const ScreenLayout&) = default;
};

}  // namespace zw
