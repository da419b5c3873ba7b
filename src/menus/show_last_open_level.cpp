#include "menus/show_last_open_level.h"

#include "platform/ui/widgets.h"

namespace {
const zw::Registration<ShowLastOpenLevel> reg{"ShowLastOpenLevel"};
}

// Runs in the first frame rather than at start: the unlocking happens in the screen's start
// steps, which may come after this one's.
void ShowLastOpenLevel::Update() {
    if (done_) return;
    done_ = true;
    auto* view = gameObject()->getComponent<zw::ScrollRect>();
    if (!view || !view->content) return;
    zw::GameObject* last = nullptr;
    for (zw::GameObject* row : view->content->children())
        if (auto* button = row->getComponent<zw::Button>(); button && button->IsInteractable()) last = row;
    if (!last) return;
    // Centred, so that the locked levels after it show below it.
    const float scale = gameObject()->lossyScale().y == 0 ? 1 : gameObject()->lossyScale().y;
    view->scrollBy({0, (gameObject()->worldRect().center().y - last->worldRect().center().y) / scale});
    if (zw::EventSystem* events = zw::EventSystem::current(); events && !events->firstSelectedGameObject)
        events->firstSelectedGameObject = last;
}
