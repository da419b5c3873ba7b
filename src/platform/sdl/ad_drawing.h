#pragma once
// The ads layer on screen: the banners that have an ad, clearly marked as test ads, and a shown
// interstitial over the whole game with its close button (ad_overlay.h says where).
#include "platform/sdl/draw_list.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/viewport.h"

namespace zw {

void drawAdsLayer(DrawList& out, TextCache& texts, const Viewport& view);

}  // namespace zw
