/*
 * Sizes and places a scroll bar's thumb from the world rects of the view and its content, after
 * each frame's updates.
 */
#include "menus/scroll_cue.h"

#include <algorithm>
#include <utility>

#include "platform/ui/widgets.h"

namespace {
const zw::Registration<ScrollCue> reg{"ScrollCue"};
}

void ScrollCue::describe(zw::TypeBuilder<ScrollCue>& b) {
    b.field("scrollView", &ScrollCue::scrollView)
        .field("track", &ScrollCue::track)
        .field("thumb", &ScrollCue::thumb)
        .field("minThumb", &ScrollCue::minThumb);
}

void ScrollCue::measure(const zw::GameObject& view, const zw::GameObject& content, float& shown, float& down) {
    const zw::Rect v = view.worldRect(), c = content.worldRect();
    // Content 1000 high in a view 400 high gives shown 0.4 and a travel of 600. With the content's
    // top 150 above the view's top, down is 150 / 600 = 0.25. Empty content counts as wholly in
    // sight.
    shown = c.h > 0 ? std::clamp(v.h / c.h, 0.0f, 1.0f) : 1.0f;
    const float travel = c.h - v.h;
    down = travel > 0 ? std::clamp(((c.y + c.h) - (v.y + v.h)) / travel, 0.0f, 1.0f) : 0.0f;
}

void ScrollCue::LateUpdate() {
    auto* view = scrollView ? scrollView->getComponent<zw::ScrollRect>() : nullptr;
    if (!view || !view->content || !track || !thumb) return;
    // The rects read below have to be laid out first.
    zw::layoutScene(engine());
    float shown = 1, down = 0;
    measure(*scrollView, *view->content, shown, down);
    track->setActive(shown < 1);
    if (shown >= 1) return;
    const float trackH = track->rectSize().y;
    // The track's height has the last word, even over minThumb.
    const float thumbH = std::min(trackH, std::max(minThumb, trackH * shown));
    zw::RectData r = std::as_const(*thumb).rectData();
    r.anchorMin = {0.5f, 1};
    r.anchorMax = {0.5f, 1};
    r.pivot = {0.5f, 1};
    r.sizeDelta = {r.sizeDelta.x, thumbH};
    // Negative is down from the track's top: a track of 400 and a thumb of 48, halfway down, give
    // -176.
    r.anchoredPosition = {0, -(trackH - thumbH) * down};
    // Written only when it moves: a write counts as a change that the layout looks at.
    if (!(r == std::as_const(*thumb).rectData())) thumb->rectData() = r;
}
