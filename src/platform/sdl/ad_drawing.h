#pragma once
// The ads layer on screen: the banners that have an ad, clearly marked as test ads, and a shown
// interstitial over the whole game with its close button (ad_overlay.h says where). Banners keep
// to the safe area's edge they are anchored to.
#include "platform/core/screen.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/viewport.h"

namespace zw {

void drawAdsLayer(DrawList& out, TextCache& texts, const Viewport& view, const ScreenLayout& screen);

// Over everything, a phone held in landscape: the whole output asks the player to turn it back.
void drawTurnHint(DrawList& out, TextCache& texts, const Viewport& view, const ScreenLayout& screen);

}  // namespace zw
