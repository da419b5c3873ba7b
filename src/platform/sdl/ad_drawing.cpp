/*
 * Records the ads layer into the frame's draw list; the drawing itself happens when that list is
 * submitted. Banners go in first and a showing interstitial after them, so it covers them.
 * Positions are in reference units with y up, and the viewport scales them.
 */
#include "platform/sdl/ad_drawing.h"

#include <cmath>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads.h"
#include "platform/core/screen.h"
#include "platform/sdl/geometry.h"

namespace zw {

void drawAdsLayer(DrawList& out, TextCache& texts, const Viewport& view) {
    Ads& layer = ads();
    auto banners = layer.visibleBanners();
    bool interstitial = layer.isInterstitialShowing();
    if (banners.empty() && !interstitial) return;
    Placement at{nullptr, &view};
    // Text is made at window pixel size and measured back in reference units: size 24 at scale 1.5
    // asks for 36 pixels, and a 90 pixel wide result counts as 60. 'L' starts at the box's left
    // edge, anything else centres; nothing clips text that is too long.
    auto label = [&](const std::string& text, int size, bool bold, Color c, Rect box, char h) {
        const TextCache::Entry* tt = texts.get(text, int(std::lround(size * view.scale)), bold, 0, h);
        if (!tt) return;
        float w = tt->w / view.scale, hh = tt->h / view.scale;
        float x = h == 'L' ? box.x : box.x + (box.w - w) / 2;
        drawQuad(out, {tt->texture, tt->id}, at, {x, box.y + (box.h - hh) / 2, w, hh}, {}, c);
    };
    for (const BannerView& b : banners) {
        // Banner views count y down from the top of the reference screen.
        Rect box{float(b.x), float(kReferenceHeight - b.y - b.height), float(b.width), float(b.height)};
        drawQuad(out, {}, at, box, {}, {0.98f, 0.93f, 0.55f, 1});
        // A 2 unit line along the banner's upper edge, which is box.y + box.h because y grows
        // upwards.
        drawQuad(out, {}, at, {box.x, box.y + box.h - 2, box.w, 2}, {}, {0.4f, 0.35f, 0.1f, 1});
        label("TEST AD", 24, true, {0.25f, 0.2f, 0.05f, 1}, {box.x + 16, box.y, 140, box.h}, 'L');
        label(b.adUnitId, 16, false, {0.35f, 0.3f, 0.1f, 1}, {box.x + 150, box.y, box.w - 166, box.h}, 'L');
    }
    if (interstitial) {
        Rect all{0, 0, float(kReferenceWidth), float(kReferenceHeight)};
        drawQuad(out, {}, at, all, {}, {0.08f, 0.1f, 0.16f, 0.97f});
        // The fan's centre is the panel's middle: 110 + 500 / 2 = 360 and 430 + 420 / 2 = 640.
        // Moving the panel means changing both.
        drawFan(out, {}, at, {110, 430, 500, 420}, {360, 640}, roundedRim({110, 430, 500, 420}, 30), true,
                {0.98f, 0.93f, 0.55f, 1});
        label("TEST AD", 110, true, {0.2f, 0.15f, 0.05f, 1}, {110, 640, 500, 160}, 'C');
        label("Interstitial", 40, false, {0.25f, 0.2f, 0.05f, 1}, {110, 540, 500, 80}, 'C');
        label("Close with X or the back key", 28, false, {0.85f, 0.85f, 0.9f, 1}, {0, 330, 720, 60}, 'C');
        // The same rectangle decides which presses close the ad, so picture and hit area move
        // together. A radius of 45 on its 90 unit sides makes a circle, though presses in the
        // corners count too.
        Rect close = AdOverlay::closeButton();
        drawFan(out, {}, at, close, close.center(), roundedRim(close, 45), true, {0.95f, 0.95f, 0.97f, 1});
        label("X", 56, true, {0.1f, 0.1f, 0.15f, 1}, close, 'C');
    }
}

}  // namespace zw
