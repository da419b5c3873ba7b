/*
 * Asks the scene gate in each update about the awaited scene, then either loads it or refreshes
 * the status line.
 */
#include "menus/waiting_card.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace {
const zw::Registration<WaitingCard> reg{"WaitingCard"};
}

void WaitingCard::describe(zw::TypeBuilder<WaitingCard>& b) { b.field("status", &WaitingCard::status); }

void WaitingCard::Update() {
    zw::Engine& e = zw::engine();
    zw::SceneGate* gate = e.sceneGate();
    const std::string awaited = e.awaitedScene();
    // Nothing here sets loading_ back, so the card requests the load once even if more updates
    // come.
    if (!gate || awaited.empty() || loading_) return;
    if (gate->ready(awaited)) {
        loading_ = true;
        e.loadScene(awaited);
        return;
    }
    if (status) status->text = statusText(gate->progress(awaited), gate->reconnecting());
}

std::string WaitingCard::statusText(float progress, bool reconnecting) {
    if (reconnecting) return "網路中斷，重新連線中…";
    // Rounded down after clamping: 0.999 shows 99%, not 100%.
    int percent = int(std::floor(std::clamp(progress, 0.0f, 1.0f) * 100));
    return "下載中… " + std::to_string(percent) + "%";
}
