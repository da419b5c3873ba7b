#include "platform/browser/accessibility_page.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/browser/animation_frames.h"
#include "platform/core/engine.h"
#include "platform/input_events.h"
#include "platform/main_loop.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"

namespace zw {
namespace {

// clang-format off
EM_JS(void, zw_a11y_publish, (const char* json), {
    if (Module.zwA11y) Module.zwA11y(UTF8ToString(json));
});
// clang-format on

struct PageBridge {
    MainLoop* loop = nullptr;
    AccessibilityTree published;
    bool any = false;     // something has been handed over
    std::string lifting;  // the widget of a tap whose finger lifts in the next frame
};

PageBridge& bridge() { return engine().state<PageBridge>(); }

nlohmann::json nodeJson(const AccessibleNode& n) {
    nlohmann::json j = {{"role", n.role == AccessibleNode::Role::Slider ? "slider" : "button"},
                        {"id", n.id},
                        {"label", n.label},
                        {"rect", {n.rect.x, n.rect.y, n.rect.w, n.rect.h}},
                        {"disabled", n.disabled},
                        {"focused", n.focused}};
    if (n.role == AccessibleNode::Role::Slider)
        j.update({{"value", n.value}, {"min", n.minValue}, {"max", n.maxValue}, {"step", n.step}});
    return j;
}

// The shown widget at that path, brought into its scroll view (selected where the scene has a
// selection system, which scrolls it in).
GameObject* bringIntoView(Engine& e, const std::string& path) {
    GameObject* o = e.find(path);
    if (!o) return nullptr;
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(o);
    else
        for (GameObject* p = o->parent(); p; p = p->parent())
            if (auto* s = p->getComponent<ScrollRect>()) {
                s->scrollIntoView(o);
                break;
            }
    layoutScene(e);
    return o;
}

}  // namespace

void setAccessibilityLoop(MainLoop& loop) { loop.engine().state<PageBridge>().loop = &loop; }

void publishAccessibility(Engine& engine) {
    PageBridge& b = engine.state<PageBridge>();
    // The finger lifts where the widget is now: one that moved in the frame of the press (a card
    // dealt, a button sliding in) still takes the tap.
    if (std::string path = std::exchange(b.lifting, {}); !path.empty() && b.loop) {
        GameObject* o = engine.find(path);
        const Vec2 at = o ? (layoutScene(engine), tapPoint(*o)) : Vec2{-1000, -1000};
        const auto frames = tapFrames(at, true);
        for (const InputEvent& ev : frames[1]) b.loop->inject(ev);
        keepFrames();
    }
    std::vector<std::string> said = takeAnnouncements(engine), spoken = takeSpeech(engine);
    AccessibilityTree tree = accessibilityTree(engine);
    if (b.any && tree == b.published && said.empty() && spoken.empty()) return;
    nlohmann::json j = {{"title", tree.title}, {"nodes", nlohmann::json::array()}, {"say", said}, {"speak", spoken}};
    for (const AccessibleNode& n : tree.nodes) j["nodes"].push_back(nodeJson(n));
    b.published = std::move(tree);
    b.any = true;
    zw_a11y_publish(j.dump().c_str());
}

}  // namespace zw

extern "C" {

EMSCRIPTEN_KEEPALIVE void zw_a11y_focus(const char* path) {
    zw::bringIntoView(zw::engine(), path);
    zw::wake();
}

EMSCRIPTEN_KEEPALIVE void zw_a11y_activate(const char* path) {
    zw::PageBridge& b = zw::bridge();
    zw::GameObject* o = zw::bringIntoView(zw::engine(), path);
    if (!o || !b.loop) return;
    // The same taps as a finger's: down in the coming frame, up in the one after.
    const auto frames = zw::tapFrames(zw::tapPoint(*o), true);
    for (const zw::InputEvent& ev : frames[0]) b.loop->inject(ev);
    b.lifting = path;
    zw::wake();  // the press needs a frame, and the lift the one after
}

EMSCRIPTEN_KEEPALIVE void zw_a11y_set_value(const char* path, float value) {
    zw::setAccessibleValue(zw::engine(), path, value);
    zw::wake();
}

EMSCRIPTEN_KEEPALIVE void zw_a11y_speech_available(int available) {
    zw::setSpeechAvailable(zw::engine(), available != 0);
    zw::wake();  // the settings show or hide 朗讀題目
}

EMSCRIPTEN_KEEPALIVE void zw_a11y_gesture() {
    if (zw::MainLoop* loop = zw::bridge().loop) loop->inject(zw::InputEvent::touches(2));
    zw::wake();
}
}
