#include "menus/key_scroll.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/widgets.h"

namespace {
const zw::Registration<KeyScroll> reg{"KeyScroll"};
}

void KeyScroll::describe(zw::TypeBuilder<KeyScroll>& b) {
    b.field("step", &KeyScroll::step).field("margin", &KeyScroll::margin);
}

void KeyScroll::Update() {
    zw::EventSystem* events = zw::EventSystem::current();
    auto* view = gameObject()->getComponent<zw::ScrollRect>();
    if (!events || !view || !view->content) return;
    const float h = zw::Input::GetAxisRaw("Horizontal"), v = zw::Input::GetAxisRaw("Vertical");
    const int dy = (h > 0.5f || h < -0.5f) ? 0 : (v > 0.5f ? 1 : (v < -0.5f ? -1 : 0));
    bool press = false;
    if (dy == 0) {
        lastDy_ = 0;
    } else if (dy != lastDy_) {
        lastDy_ = dy;
        repeatTimer_ = events->repeatDelay;
        press = true;
    } else {
        repeatTimer_ -= zw::Time::unscaledDeltaTime();
        if (repeatTimer_ <= 0) {
            repeatTimer_ = events->repeatRate;
            press = true;
        }
    }

    // The selection system has already handled this frame's keys: what it left is compared with
    // the selection at the end of the last frame.
    zw::GameObject* selected = events->currentSelectedGameObject();
    zw::GameObject* row = lastSelected_ && !lastSelected_->destroyed() && lastSelected_->isChildOf(view->content)
                              ? lastSelected_
                              : nullptr;
    if (press && row) {
        if (selected == row) {
            scroll(*view, dy);
        } else if (selected && !rowInSight_) {
            // The row was scrolled out of sight, so the selection system measured from where it
            // was and jumped away (out of the list, or to a row at its far end, which it scrolled
            // to): the row keeps the selection, and the list scrolls on from where it was.
            events->SetSelectedGameObject(row);
            view->content->setAnchoredPosition(contentAt_);
            scroll(*view, dy);
            selected = row;
        }
    }
    if (selected && selected != lastSelected_ && selected->isChildOf(view->content)) keepClearOfEdges(*view, *selected);
    lastSelected_ = selected;
    contentAt_ = view->content->anchoredPosition();
    rowInSight_ = selected && gameObject()->worldRect().contains(selected->worldRect().center());
}

// Down shows the rows below: the content moves up.
void KeyScroll::scroll(zw::ScrollRect& view, int dy) const { view.scrollBy({0, -float(dy) * step}); }

void KeyScroll::keepClearOfEdges(zw::ScrollRect& view, const zw::GameObject& row) const {
    const zw::Rect v = gameObject()->worldRect(), r = row.worldRect();
    const float scale = gameObject()->lossyScale().y == 0 ? 1 : gameObject()->lossyScale().y;
    const float room = margin * scale;
    if (r.y < v.y + room) view.scrollBy({0, (v.y + room - r.y) / scale});
    else if (r.y + r.h > v.y + v.h - room) view.scrollBy({0, -(r.y + r.h - (v.y + v.h - room)) / scale});
}
