/*
 * Appends the ads layer and the hint to turn the phone to a draw list, as plain quads, rounded
 * fans and cached text placed in reference units through one viewport. Later shapes cover earlier
 * ones, so backgrounds come first and the interstitial follows the banners. Text is made at output
 * pixel size and its measured size is divided by the view's scale again, which keeps it at its
 * intended size in reference units.
 */
#include "platform/sdl/ad_drawing.h"

#include <cmath>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads.h"
#include "platform/core/screen.h"
#include "platform/sdl/geometry.h"

namespace zw {

void drawAdsLayer(DrawList& out, TextCache& texts, const Viewport& view, const ScreenLayout& screen) {
    Ads& layer = ads();
    auto banners = layer.visibleBanners();
    bool interstitial = layer.isInterstitialShowing();
    if (banners.empty() && !interstitial) return;
    Placement at{nullptr, &view};
    auto label = [&](const std::string& text, int size, bool bold, Color c, Rect box, char h) {
        // At scale 1.5 a label of size 24 is requested at 36 pixels, and a result 150 pixels wide
        // takes up 100 units.
        const TextCache::Entry* tt = texts.get(text, int(std::lround(size * view.scale)), bold, 0, h);
        if (!tt) return;
        float w = tt->w / view.scale, hh = tt->h / view.scale;
        // The box only positions the text: nothing here clips it, so a long label runs past the
        // right edge, or past both edges when centred.
        float x = h == 'L' ? box.x : box.x + (box.w - w) / 2;
        drawQuad(out, {tt->texture, tt->id}, at, {x, box.y + (box.h - hh) / 2, w, hh}, {}, c);
    };
    const Rect& safe = screen.safe;
    for (const BannerView& b : banners) {
        // Banner views count y down from the top of the reference screen; on a screen of another
        // shape a banner keeps its place against the safe area's edge that it is anchored to.
        float fromBottom = float(kReferenceHeight - b.y - b.height);
        // With safe.y 40 and safe.h 1400, a banner at y 0 that is 100 high gets its lower edge at
        // 1340, so it touches the safe area's top at 1440. Any other banner is measured from the
        // bottom, as is one of full height, where fromBottom is 0.
        float y = b.y == 0 && b.height < kReferenceHeight ? safe.y + safe.h - float(b.height) : safe.y + fromBottom;
        Rect box{float(b.x), y, float(b.width), float(b.height)};
        drawQuad(out, {}, at, box, {}, {0.98f, 0.93f, 0.55f, 1});
        drawQuad(out, {}, at, {box.x, box.y + box.h - 2, box.w, 2}, {}, {0.4f, 0.35f, 0.1f, 1});
        label("TEST AD", 24, true, {0.25f, 0.2f, 0.05f, 1}, {box.x + 16, box.y, 140, box.h}, 'L');
        label(b.adUnitId, 24, false, {0.35f, 0.3f, 0.1f, 1}, {box.x + 150, box.y, box.w - 166, box.h}, 'L');
    }
    if (interstitial) {
        drawQuad(out, {}, at, view.screen, {}, {0.08f, 0.1f, 0.16f, 0.97f});
        drawFan(out, {}, at, {110, 430, 500, 420}, {360, 640}, roundedRim({110, 430, 500, 420}, 30), true,
                {0.98f, 0.93f, 0.55f, 1});
        label("TEST AD", 110, true, {0.2f, 0.15f, 0.05f, 1}, {110, 640, 500, 160}, 'C');
        label("Interstitial", 40, false, {0.25f, 0.2f, 0.05f, 1}, {110, 540, 500, 80}, 'C');
        label("Close with X or the back key", 28, false, {0.85f, 0.85f, 0.9f, 1}, {0, 330, 720, 60}, 'C');
        // The same rectangle decides which presses close the ad, so the drawn button and its
        // active area agree. A radius of 45 on a side of 90 makes it a circle.
        Rect close = AdOverlay::closeButton();
        drawFan(out, {}, at, close, close.center(), roundedRim(close, 45), true, {0.95f, 0.95f, 0.97f, 1});
        label("X", 56, true, {0.1f, 0.1f, 0.15f, 1}, close, 'C');
    }
}

void drawTurnHint(DrawList& out, TextCache& texts, const Viewport& view, const ScreenLayout& screen) {
    // The whole output, bars included, in reference units.
    Vec2 topLeft = view.toReference({0, 0});
    Vec2 bottomRight = view.toReference({float(view.outputWidth), float(view.outputHeight)});
    // Reference y grows upwards, so the output's bottom right corner gives the lower edge and the
    // height is top minus bottom.
    Rect all{topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y};
    Placement at{nullptr, &view};
    drawQuad(out, {}, at, all, {}, {0.11f, 0.14f, 0.32f, 1});
    const Vec2 c = all.center();
    // A phone standing upright, the way to hold it: an outline with a screen and a button.
    const float u = screen.units(1);  // one CSS pixel
    const Rect phone{c.x - 26 * u, c.y + 4 * u, 52 * u, 92 * u};
    drawFan(out, {}, at, phone, phone.center(), roundedRim(phone, 10 * u), true, {1.0f, 0.91f, 0.66f, 1});
    // The glass leaves 5 units of u at each side, 10 above and 14 below; the button fits into that
    // lower strip, from 4 to 10.
    const Rect glass{phone.x + 5 * u, phone.y + 14 * u, phone.w - 10 * u, phone.h - 24 * u};
    drawFan(out, {}, at, glass, glass.center(), roundedRim(glass, 4 * u), true, {0.11f, 0.14f, 0.32f, 1});
    const Rect button{c.x - 4 * u, phone.y + 4 * u, 8 * u, 6 * u};
    drawFan(out, {}, at, button, button.center(), roundedRim(button, 3 * u), true, {0.11f, 0.14f, 0.32f, 1});
    const int px = int(std::lround(24 * u * view.scale));  // 24 CSS pixels
    if (const TextCache::Entry* tt = texts.get("請把手機轉成直向", px, true, 0, 'C')) {
        float w = tt->w / view.scale, h = tt->h / view.scale;
        drawQuad(out, {tt->texture, tt->id}, at, {c.x - w / 2, c.y - 20 * u - h, w, h}, {}, {1, 1, 1, 1});
    }
}

}  // namespace zw
