#pragma once
// Whether the player's larger text fits: a label (of any screen, hidden ones too), measured by
// this target's text raster at a text scale, must stay inside its rectangle, or inside what it
// already took at the authored size where that was more. The desktop's tests ask it with the
// game's font; the web build's page asks it of every scene with the browser's own text.
#include <string>
#include <vector>

struct SDL_Renderer;

namespace zw {

class Text;
class SceneRenderer;

// Why `t` needs more room at `textScale` than it has ("path 'text' needs W x H in W x H"), or
// empty when it fits. The label's scene must be laid out.
std::string labelWithoutRoom(SceneRenderer& renderer, const Text& t, float textScale);

// Every label of every scene in the asset folder that needs more room than it has at `textScale`,
// with the texts the scene files give them; each scene is loaded into a context of its own.
// Measured on `renderer` (the window's, where there is no software renderer: the web build's)
// when given, else on a software renderer of its own.
std::vector<std::string> labelsWithoutRoom(float textScale, SDL_Renderer* renderer = nullptr);

}  // namespace zw
