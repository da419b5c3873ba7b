#pragma once
// The scene gate of the web build (platform/core/scene_gate.h): the page fetches the game's
// files in packs while it runs (page/stream.js), and a scene opens once the packs it needs are
// in; until then the waiting card (ZW_Waiting) stands in for it.
#include <memory>

#include "platform/core/scene_gate.h"

namespace zw {

std::unique_ptr<SceneGate> makeStreamGate();

}  // namespace zw
