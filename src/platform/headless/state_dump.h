#pragma once
// The runner's view of the game state: one JSON object with the scene name, the time scale,
// every stored value and every object of the tree (shown or not) with what it displays.
//   {"scene": NAME, "timeScale": F, "prefs": {KEY: F, ...}, "interstitialShown": B,
//    "screen": {"width": F, "height": F, "insets": [top, right, bottom, left], "handheld": B,
//               "turnHint": B},                             (CSS pixels)
//    KEY: ... for each part the game adds (platform/core/dump_sections.h: "savedGame"),
//    "objects": [{"path": "A/B", "shown": true, "tag": T, "components": ["Text", ...],
//                 "text": S, "color": [r, g, b, a],        (labels and world texts)
//                 "sprite": S, "fill": F,                  (images; also "color")
//                 "interactable": B, "selected": B}, ...]} (buttons and other selectables)
#include "platform/core/engine.h"

namespace zw {

// Keys in the order above (an ordered JSON object).
nlohmann::ordered_json stateDump(const Engine& engine);

}  // namespace zw
