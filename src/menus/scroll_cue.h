#pragma once
// A scroll bar that shows how much of a scroll view's content is in sight and where: its thumb
// is as long, within its track, as the view is against the content, and sits as far down the
// track as the view is down the content. The track hides while everything is in sight. It only
// shows; dragging and the wheel stay with the scroll view.
#include "platform/core/component.h"

class ScrollCue : public zw::Component {
public:
    zw::GameObject* scrollView = nullptr;  // the object with the ScrollRect
    zw::GameObject* track = nullptr;
    zw::GameObject* thumb = nullptr;  // a child of the track, hanging from its top
    float minThumb = 48;              // shortest thumb, in reference pixels

    static void describe(zw::TypeBuilder<ScrollCue>& b);
    void LateUpdate() override;
    bool needsFrames() const override { return false; }  // follows the scroll view's moves
    // The share of the content that is in sight and how far down it the view is, both 0..1.
    static void measure(const zw::GameObject& view, const zw::GameObject& content, float& shown, float& down);
};
