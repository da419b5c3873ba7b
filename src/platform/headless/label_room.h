#pragma once
// Whether the player's larger text fits: every label of every scene (hidden screens too, with
// the texts their files give them), measured by this target's text raster at a text scale,
// must stay inside its rectangle, or inside what it already took at the authored size where
// that was more. The desktop's tests ask it with the game's font; the web build's page asks it
// with the browser's own text measurement.
#include <string>
#include <vector>

namespace zw {

class Text;
class SceneRenderer;

// Why `t` needs more room at `textScale` than it has ("path 'text' needs W x H in W x H"), or
// empty when it fits. The label's scene must be laid out.
std::string labelWithoutRoom(SceneRenderer& renderer, const Text& t, float textScale);

// Every label of every scene in the asset folder that needs more room than it has at `textScale`.
// Scenes are played one frame each in contexts of their own.
std::vector<std::string> labelsWithoutRoom(float textScale);

}  // namespace zw
