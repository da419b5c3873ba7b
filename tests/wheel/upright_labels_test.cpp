// The wheel's slice names read upright wherever the wheel stops: a screenshot of the wheel at rest
// holds each name as the same label drawn alone, unturned, would show it, the one at the bottom
// of the wheel too, and not as that label turned upside down.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ads/recording_ads.h"
#include "platform/audio/audio.h"
#include "platform/core/numbers.h"
#include "platform/headless/harness.h"
#include "platform/sdl/geometry.h"
#include "platform/sdl/screenshot.h"
#include "platform/store/prefs.h"
#include "platform/ui/widgets.h"

using namespace zw;

namespace {

// The pixels of a label's box nearer the words' colour than the ground's (the box's corner).
std::vector<bool> ink(SDL_Surface* s, const Rect& box) {
    std::vector<bool> out;
    const int x0 = int(std::lround(box.x)), y0 = int(std::lround(kReferenceHeight - box.y - box.h));
    auto at = [&](int x, int y) { return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4; };
    const Uint8* ground = at(x0, y0);
    const int words[3] = {0x1d, 0x23, 0x40};
    auto distance = [](const Uint8* p, const auto& q) {
        int d = 0;
        for (int i = 0; i < 3; ++i) d += (p[i] - int(q[i])) * (p[i] - int(q[i]));
        return d;
    };
    const int groundColour[3] = {ground[0], ground[1], ground[2]};
    for (int y = y0; y < y0 + int(box.h); ++y)
        for (int x = x0; x < x0 + int(box.w); ++x)
            out.push_back(distance(at(x, y), words) < distance(at(x, y), groundColour));
    return out;
}

// How much two masks' ink is the same ink: shared over all.
double overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    int both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) both += a[i] && b[i], either += a[i] || b[i];
    return either ? double(both) / either : 0;
}

TEST(WheelLabels, EverySliceNameReadsAsTheLabelDrawnAloneUpright) {
    Harness h;
    setAds(std::make_unique<RecordingAds>());
    setPrefs(nullptr);
    setAudioOutput(nullptr);
    ASSERT_TRUE(h.load("ZW_GameWheel"));
    h.seconds(3);
    SoftwareCanvas wheel;
    wheel.draw(h.engine());

    struct Label {
        const GameObject* object;
        std::string text;
        Rect box;
        float turn;
        std::vector<bool> ink;
    };
    std::vector<Label> labels;
    h.engine().forEachObject(
        [&](GameObject& o) {
            auto* t = o.getComponent<Text>();
            if (!t || o.name != "Text" || !o.parent() || !o.parent()->parent() || o.parent()->parent()->name != "Wheel")
                return;
            labels.push_back(
                {&o, t->text, o.worldRect(), normalizedDegrees(o.rotation()), ink(wheel.surface(), o.worldRect())});
        },
        false);
    ASSERT_EQ(labels.size(), 6u);

    for (const Label& l : labels) {
        SCOPED_TRACE(l.text + " turned " + formatFloat(l.turn));
        // Its box is square to the screen only at a slice's top or bottom; elsewhere the box of the
        // turned label is larger than the label, and only the bottom is where names turned over.
        if (std::fabs(l.turn - 180) > 1 && std::fabs(l.turn) > 1 && std::fabs(l.turn - 360) > 1) continue;
        // The same label, unturned, alone on a light ground at the same place.
        const Vec2 c = l.box.center();
        const Text& t = *l.object->getComponent<Text>();
        const Vec2 size = l.object->rectSize();
        Harness alone;
        Json label = {{"name", "Label"},
                      {"rect", {{"anchor", {0, 0}}, {"pos", {c.x, c.y}}, {"size", {size.x, size.y}}}},
                      {"components", Json::array({{{"type", "Text"},
                                                   {"text", t.text},
                                                   {"fontSize", t.fontSize},
                                                   {"bold", t.bold},
                                                   {"wrap", t.wrap},
                                                   {"color", "#1d2340"}}})}};
        Json scene = {{"objects", Json::array({{{"name", "Canvas"},
                                                {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
                                                {"components", Json::array({{{"type", "Image"}}})},
                                                {"children", Json::array({label})}}})}};
        alone.loadText(scene.dump());
        alone.frame();
        SoftwareCanvas canvas;
        canvas.draw(alone.engine());
        const std::vector<bool> upright = ink(canvas.surface(), l.box);
        const std::vector<bool> over(upright.rbegin(), upright.rend());  // the label upside down
        EXPECT_GT(overlap(l.ink, upright), 0.95);
        EXPECT_LT(overlap(l.ink, over), 0.6);
    }
    // The wheel at rest has a name at its top and one at its bottom.
    int squared = 0;
    for (const Label& l : labels)
        squared += std::fabs(l.turn - 180) < 1 || std::fabs(l.turn) < 1 || std::fabs(l.turn - 360) < 1;
    EXPECT_EQ(squared, 2);
}

}  // namespace
