#include "platform/headless/state_dump.h"

#include <cmath>
#include <cstdlib>

#include "platform/ads/ads.h"
#include "platform/core/dump_sections.h"
#include "platform/core/numbers.h"
#include "platform/store/prefs.h"
#include "platform/ui/widgets.h"
#include "platform/ui/world_renderers.h"

namespace zw {
namespace {

using Out = nlohmann::ordered_json;

// A float as the shortest decimal that reads back as the same float (0.92, not 0.920000016).
Out number(float f) {
    // JSON has no form for NaN or infinity, so these become null.
    if (!std::isfinite(f)) return nullptr;
    return std::strtod(formatFloat(f).c_str(), nullptr);
}

Out colour(Color c) { return Out::array({number(c.r), number(c.g), number(c.b), number(c.a)}); }

Out objectEntry(const GameObject& o) {
    Out j;
    j["path"] = o.path();
    j["shown"] = o.activeInHierarchy();
    j["tag"] = o.tag;
    Out types = Out::array();
    for (auto& c : o.components()) types.push_back(c->typeInfo().name);
    j["components"] = std::move(types);
    // Text comes before TextMesh: an object with both reports only the Text.
    if (auto* t = o.getComponent<Text>()) {
        j["text"] = t->text;
        j["color"] = colour(t->color);
    } else if (auto* tm = o.getComponent<TextMesh>()) {
        j["text"] = tm->text;
        j["color"] = colour(tm->color);
    }
    if (auto* img = o.getComponent<Image>()) {
        // A null sprite is written out, which tells an image without a sprite from an object with
        // no image.
        j["sprite"] = img->sprite ? Out(img->sprite->name) : Out(nullptr);
        // "color" is shared by labels and images. A label has already set it, so the image's
        // colour is added only when there is none.
        if (!j.contains("color")) j["color"] = colour(img->color);
        j["fill"] = number(img->fillAmount);
    } else if (auto* sr = o.getComponent<SpriteRenderer>()) {
        j["sprite"] = sr->sprite ? Out(sr->sprite->name) : Out(nullptr);
        if (!j.contains("color")) j["color"] = colour(sr->color);
    }
    if (auto* s = o.getComponent<Selectable>()) {
        j["interactable"] = s->interactable;
        j["selected"] = s->isSelected();
    }
    return j;
}

}  // namespace

nlohmann::ordered_json stateDump(const Engine& engine) {
    Out out;
    out["scene"] = engine.sceneName();
    out["timeScale"] = number(engine.timeScale());
    Out prefsJson = Out::object();
    for (auto& [k, v] : prefs().entries()) prefsJson[k] = number(v);
    out["prefs"] = std::move(prefsJson);
    // A shown test interstitial covers the game and takes the pointer; a driver needs to know.
    out["interstitialShown"] = ads().isInterstitialShowing();
    // The screen as the game has it from its backend (CSS pixels), and whether the hint to turn
    // the phone covers the game.
    const ScreenMetrics& m = engine.screen().metrics;
    out["screen"] = {{"width", number(m.width)},
                     {"height", number(m.height)},
                     {"insets", {number(m.insets.top), number(m.insets.right), number(m.insets.bottom), number(m.insets.left)}},
                     {"handheld", m.handheld},
                     {"turnHint", engine.screen().turnHint}};
    for (auto& [key, section] : dumpSections()) out[key] = section();
    Out objects = Out::array();
    engine.forEachObject([&](GameObject& o) { objects.push_back(objectEntry(o)); }, true);
    out["objects"] = std::move(objects);
    return out;
}

}  // namespace zw
