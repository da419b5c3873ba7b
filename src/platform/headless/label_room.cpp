/*
 * Finds labels that outgrow their rectangles when the text is enlarged. labelsWithoutRoom loads
 * each scene into a fresh engine, lays it out and passes its non-empty labels to labelWithoutRoom,
 * which measures each one at scale 1 and at the larger scale. The answer is a list of readable
 * complaints, empty when nothing was found.
 */
#include "platform/headless/label_room.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/ui/layout.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/ui/widgets.h"

namespace zw {

std::string labelWithoutRoom(SceneRenderer& renderer, const Text& t, float textScale) {
    const Rect r = t.gameObject()->localRect();
    const auto own = renderer.measureLabel(t, 1, 1), large = renderer.measureLabel(t, 1, textScale);
    // A label 44 high in a rectangle 40 high may grow to 44.5: its own size counts as room, plus
    // half a unit of tolerance.
    const float roomH = std::max(r.h, own.height) + 0.5f, roomW = std::max(r.w, own.width) + 0.5f;
    // Width isn't tested for a wrapping label, whose extra text shows up as height.
    if (large.height <= roomH && (t.wrap || large.width <= roomW)) return {};
    std::ostringstream why;
    why << t.gameObject()->path() << " '" << t.text << "' needs " << large.width << " x " << large.height << " in " << r.w
        << " x " << r.h;
    return why.str();
}

std::vector<std::string> labelsWithoutRoom(float textScale, SDL_Renderer* renderer) {
    std::vector<std::string> scenes;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(assetPath("scenes"), ec)) scenes.push_back(e.path().stem().string());
    // Directory order is unspecified, so sorting keeps the report's order stable.
    std::sort(scenes.begin(), scenes.end());
    std::vector<std::string> without;
    std::unique_ptr<SoftwareCanvas> canvas;
    std::unique_ptr<SceneRenderer> own;
    if (renderer) {
        own = std::make_unique<SceneRenderer>(renderer);
    } else {
        canvas = std::make_unique<SoftwareCanvas>();
        // Returned as an entry, since an empty list would read as every label fitting.
        if (!canvas->ok()) return {"no renderer to measure with"};
    }
    SceneRenderer& measure = own ? *own : canvas->sceneRenderer();
    for (const std::string& name : scenes) {
        Engine context;  // a context of its own, the running game's untouched
        context.loadScene(name);
        if (context.sceneName() != name) {
            without.push_back(name + ": the scene does not load");
            continue;
        }
        // Must come before measuring, because labelWithoutRoom compares against the laid-out
        // rectangles.
        layoutScene(context);
        for (Text* t : context.findComponents<Text>(true)) {
            if (t->text.empty() || !t->gameObject()->hasRect()) continue;
            if (std::string why = labelWithoutRoom(measure, *t, textScale); !why.empty())
                without.push_back(name + ": " + why);
        }
    }
    return without;
}

}  // namespace zw
