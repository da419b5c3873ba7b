#include <memory>
#include <string>

#include "fuzz/targets.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"

namespace zwfuzz {

int sceneFile(const std::uint8_t* data, std::size_t size) {
    static zw::Engine* engine = new zw::Engine;  // kept for the whole run, as the game keeps its one engine
    zw::setLogToStderr(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Built without waking: the components' own steps are not the loader's (a quiz would fetch
    // its web address). Then every object goes, as at a scene load.
    zw::SceneLoader::loadText(*engine, text, "fuzz.json");
    engine->clearScene(false);
    zw::Json j = zw::Json::parse(text, nullptr, false);
    if (!j.is_discarded()) {
        zw::LoadContext ctx("fuzz.json");
        zw::makeAnimationClip("fuzz", j, ctx);
    }
    return 0;
}

}  // namespace zwfuzz

ZW_FUZZ_ENTRY(zwfuzz::sceneFile)
