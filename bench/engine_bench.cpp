// Per-frame cost of a 500-object UI scene (lifecycle, sequences, layout, pointer step), and the
// cost of building such a scene from JSON.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/headless/harness.h"
#include "platform/ui/widgets.h"

using namespace zw;

namespace {

// Each live Ticker costs an engine callback every frame through Update and, once its Loop has been
// started, a coroutine that waits and resumes. Both add to the same counter, so ticks mixes frames
// with elapsed waits.
class Ticker : public Component {
public:
    int ticks = 0;
    static void describe(TypeBuilder<Ticker>& b) { b.field("ticks", &Ticker::ticks).op("Loop", &Ticker::Loop); }
    void Update() override { ++ticks; }
    Task Loop() {
        // The loop has no exit of its own, so a started coroutine keeps adding load for as long as
        // the benchmark runs.
        for (;;) {
            co_await WaitSeconds(0.05);
            ++ticks;
        }
    }
};
// The string has to match the "type" that uiScene writes into each cell, since the scene names its
// components by text.
const Registration<Ticker> regTicker{"Ticker"};

// 10 panels x (1 grid + 24 cells x 2 objects) ~ 500 objects.
std::string uiScene() {
    // Each of the 10 panels holds 24 cells with one Text child each, so a panel makes 1 + 24 * 2 =
    // 49 objects. Ten of them make 490, and Canvas and EventSystem bring the scene to 492.
    Json panels = Json::array();
    for (int p = 0; p < 10; ++p) {
        Json cells = Json::array();
        for (int c = 0; c < 24; ++c) {
            cells.push_back(
                {{"name", "Cell" + std::to_string(c)},
                 {"rect", {{"size", {80, 80}}}},
                 {"components",
                  Json::array({{{"type", "Image"}, {"color", "#88ccff"}}, {{"type", "Button"}}, {{"type", "Ticker"}}})},
                 {"children", Json::array({{{"name", "Text"},
                                            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
                                            {"components", Json::array({{{"type", "Text"}, {"text", "12"}}})}}})}});
        }
        panels.push_back(
            {{"name", "Panel" + std::to_string(p)},
             {"rect", {{"pos", {0, 500 - p * 110}}, {"size", {700, 100}}}},
             {"components", Json::array({{{"type", "GridLayoutGroup"}, {"cellSize", {28, 28}}, {"spacing", {2, 2}}}})},
             {"children", cells}});
    }
    Json scene = {
        {"objects", Json::array({{{"name", "Canvas"},
                                  {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
                                  {"children", panels}},
                                 {{"name", "EventSystem"}, {"components", Json::array({{{"type", "EventSystem"}}})}}})}};
    return scene.dump();
}

void BM_FrameOf500ObjectUiScene(benchmark::State& state) {
    setLogToStderr(false);
    Harness h;
    h.loadText(uiScene());
    // One frame runs before timing, so work that happens only on the first frame after a load
    // stays out of the result.
    h.frame();
    // The scene data doesn't start Loop, so it is started here by hand on every Ticker found: one
    // per cell, 240 in all.
    for (auto* t : h.engine().findComponents<Ticker>()) t->StartCoroutine(t->Loop());
    int objects = 0;
    h.engine().forEachObject([&](GameObject&) { ++objects; });
    for (auto _ : state) h.frame();
    state.counters["objects"] = objects;
}
BENCHMARK(BM_FrameOf500ObjectUiScene)->Unit(benchmark::kMillisecond);

void BM_Load500ObjectSceneFromJson(benchmark::State& state) {
    setLogToStderr(false);
    std::string text = uiScene();
    Harness h;
    for (auto _ : state) {
        // Clearing is inside the timed loop, so from the second iteration on the figure includes
        // tearing down the previous scene. Without it the scenes would pile up in the one engine.
        h.engine().clearScene(false);
        auto made = SceneLoader::loadText(h.engine(), text, "bench.json");
        h.engine().wakeObjects(made);
        benchmark::DoNotOptimize(made.data());
    }
}
BENCHMARK(BM_Load500ObjectSceneFromJson)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
