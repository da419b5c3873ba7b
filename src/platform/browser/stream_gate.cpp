/*
 * Answers the scene gate's questions by asking the page's zwStream object on every call; nothing
 * is cached here, so an answer holds only for the moment it is given.
 */
#include "platform/browser/stream_gate.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, zw_stream_scene_ready, (const char* scene), { return zwStream.sceneReady(UTF8ToString(scene)) ? 1 : 0; });
// The page must have defined zwStream before the first of these calls, as none of them checks for
// it.
EM_JS(double, zw_stream_scene_progress, (const char* scene), { return zwStream.sceneProgress(UTF8ToString(scene)); });
EM_JS(int, zw_stream_reconnecting, (), { return zwStream.reconnecting ? 1 : 0; });
// clang-format on

namespace zw {

namespace {
class StreamGate final : public SceneGate {
public:
    bool ready(const std::string& scene) override { return zw_stream_scene_ready(scene.c_str()) != 0; }
    float progress(const std::string& scene) override { return float(zw_stream_scene_progress(scene.c_str())); }
    bool reconnecting() override { return zw_stream_reconnecting() != 0; }
    std::string waitingScene() const override { return "ZW_Waiting"; }
};
}  // namespace

std::unique_ptr<SceneGate> makeStreamGate() { return std::make_unique<StreamGate>(); }

}  // namespace zw
